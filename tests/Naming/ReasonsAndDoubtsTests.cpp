// Reasons and doubts: what a proposal says it heard, saw, read, where the file came from, what recorded it and what
// the user taught, and why an unsure proposal waits.
#include "Foundation/SiteNames.h"
#include "Naming/Pellamer.h"
#include "NamingFacts.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

using Certainty = Classifier::Certainty;

// Long enough to stay clear of the doubt about too few words, which the five words "Thank you for
// your visit" do raise below, so tests using this text see the other doubts.
const QString tenWords = u"Thank you for your visit to the shop on Main Street"_s;
// Made from an empty list of folders, so there is no model to speak and no paper-kind line joins
// the doubts expected below.
const PaperKinds::Models noPaperKinds{QStringList()};
// The doubt expected when the words' judgement is Certainty::weak; likely gives "point to" and
// certain gives "say" instead.
const QString weakLine = u"Its words don't say much about what it is."_s;

// Starts from default settings and lessons, so what a test expects comes from the arguments it
// passes.
Pellamer engine()
{
    return Pellamer(PellamSettings(), Lessons());
}

// Sets the flag together with the summary because the summary counts as seen only when saw is
// true; the first test clears the flag again to show this.
Judgement sawIt(const QString &summary)
{
    Judgement judgement;
    judgement.saw = true;
    judgement.summary = summary;
    return judgement;
}

// Picks the last label, not the first, so a test can tell that the subject came through this
// callback: "outdoor", "ferris wheel" gives "ferris wheel". No labels give no subject.
NamingNeeds subjects()
{
    NamingNeeds needs;
    needs.pictureSubject = [](const QStringList &labels) {
        return labels.isEmpty() ? std::nullopt : std::optional<QString>(labels.last());
    };
    return needs;
}

// The defaults silence the language model, the lesson and the paper-kind reader, so a test names
// only the voices it wants to hear.
QStringList doubts(const QString &name, const FileContent &content, Classifier::Judgement reading,
                   std::optional<FileCategory> judged = std::nullopt,
                   std::optional<Lessons::Kind> lesson = std::nullopt,
                   const PaperKinds::Models &paperKinds = noPaperKinds)
{
    return Pellamer::doubts(factsFor(name), content, reading, judged, lesson, paperKinds);
}

} // namespace

TEST(ReasonsAndDoubts, ReasonsComeInTheirOrder)
{
    // Two lines of text, of which the reason quotes just the first.
    FileContent photo = withText(u"Summer Fair at the Harbour\nentry free"_s);
    photo.imageLabels = {u"outdoor"_s, u"ferris wheel"_s};
    photo.camera = u"Pixel 8"_s;
    // The whole address comes first but yields no site; the bare host after it does.
    const FileFacts facts = factsFor(u"IMG_0001.jpg"_s, {u"https://example.com/fair"_s, u"example.co.uk"_s});
    const QList<Reason> reasons =
        engine().reasons(facts, photo, sawIt(u"A poster for a summer fair."_s), u"fair"_s, subjects());
    EXPECT_EQ(reasons, QList<Reason>({{Reason::Kind::learned, u"fair"_s},
                                      {Reason::Kind::seen, u"A poster for a summer fair."_s},
                                      {Reason::Kind::read, u"Summer Fair at the Harbour"_s},
                                      {Reason::Kind::record, u"Pixel 8"_s},
                                      {Reason::Kind::from, SiteNames::name(u"example.co.uk"_s)}}));

    // Without a summary of a picture it saw, the picture's subject is what was seen.
    Judgement unseen = sawIt(u"A poster."_s);
    unseen.saw = false;
    // No lesson is passed here, so the seen reason moves up to first place.
    const QList<Reason> labelled = engine().reasons(factsFor(u"IMG_0001.jpg"_s), photo, unseen, {}, subjects());
    // Stops the test before first() is called on an empty list.
    ASSERT_GE(labelled.size(), 1);
    EXPECT_EQ(labelled.first(), Reason(Reason::Kind::seen, u"ferris wheel"_s));
    // Seen, but with an empty summary and no subject callback: there is nothing to show as seen,
    // so the text that was read leads.
    EXPECT_EQ(engine().reasons(factsFor(u"IMG_0001.jpg"_s), photo, sawIt({}), {}, {}).first().kind, Reason::Kind::read);
}

TEST(ReasonsAndDoubts, ARecordingIsHeardNotRead)
{
    // The text has a title line that would make a read reason by itself; the single reason
    // expected below shows that speech takes its place.
    FileContent talk = withText(u"Quarterly Planning Meeting\nagenda"_s);
    QString longTalk;
    // Twelve times 19 characters, less the trimmed last space, is 227: well past the excerpt's
    // limit of 90, so the quote must be cut and end in an ellipsis.
    for (int piece = 0; piece < 12; ++piece)
        longTalk += u"we plan the garden "_s;
    talk.spoken = {{0, u"Welcome everyone."_s}, {3, longTalk.trimmed()}};
    const QList<Reason> reasons = engine().reasons(factsFor(u"memo.m4a"_s), talk, {}, {}, {});
    ASSERT_EQ(reasons.size(), 1);
    EXPECT_EQ(reasons[0].kind, Reason::Kind::heard);
    EXPECT_EQ(reasons[0].text, Pellamer::excerpt(talk.said(), 90));
    EXPECT_TRUE(reasons[0].text.endsWith(u"…"_s));

    // Downloads named by whole addresses give no site; a bare host gives one, once.
    EXPECT_TRUE(engine().reasons(factsFor(u"a.pdf"_s, {u"https://github.com/x"_s}), {}, {}, {}, {}).isEmpty());
    // Of three hosts one reason remains: localhost names no site, and gitlab.com adds nothing once
    // github.com has given one.
    const QList<Reason> hosts =
        engine().reasons(factsFor(u"a.pdf"_s, {u"localhost"_s, u"github.com"_s, u"gitlab.com"_s}), {}, {}, {}, {});
    EXPECT_EQ(hosts, QList<Reason>({{Reason::Kind::from, SiteNames::name(u"github.com"_s)}}));
}

TEST(ReasonsAndDoubts, ALockedOrNearlyWordlessPaperHasOneDoubt)
{
    // Enough words, a certain kind and a differing language model: each could raise a doubt of its
    // own, yet the lock replaces them all.
    FileContent locked = withText(tenWords);
    locked.locked = true;
    EXPECT_EQ(doubts(u"a.pdf"_s, locked, {FileCategory::invoice, Certainty::certain}, FileCategory::receipt),
              QStringList({u"It's locked with a password, so nothing inside could be read."_s}));

    const FileContent fiveWords = withText(u"Thank you for your visit"_s);
    const QStringList few{u"Only a few words could be read from it."_s};
    EXPECT_EQ(doubts(u"scan.pdf"_s, fiveWords, {FileCategory::document, Certainty::weak}), few);
    EXPECT_EQ(doubts(u"scan"_s, fiveWords, {FileCategory::document, Certainty::weak}), few);
    FileContent paperPhoto = fiveWords;
    // Marks the picture as a photographed paper, which brings the word count into play for a .jpg
    // too.
    paperPhoto.paper = true;
    EXPECT_EQ(doubts(u"IMG_0001.jpg"_s, paperPhoto, {FileCategory::photo, Certainty::weak}), few);
    // A photo that is no paper is not judged by its words' count.
    EXPECT_EQ(doubts(u"IMG_0001.jpg"_s, fiveWords, {FileCategory::photo, Certainty::weak}), QStringList{weakLine});
}

TEST(ReasonsAndDoubts, EachVoiceSaysWhatItRead)
{
    const TempFolder folder;
    // The model leans to receipt with 0.876, which the doubt shows rounded as 88%.
    folder.write(u"PaperKinds.json"_s, paperKindModel(u"receipt"_s, 0.876));
    const PaperKinds::Models receiptReader({folder.path()});
    // All three voices disagree, and their lines keep a fixed order: the words, the paper-kind
    // reader, the language model.
    EXPECT_EQ(doubts(u"scan.pdf"_s, withText(tenWords), {FileCategory::document, Certainty::weak},
                     FileCategory::invoice, std::nullopt, receiptReader),
              QStringList({weakLine, u"The paper-kind reader leans to receipt (88%)."_s,
                           u"The local language model read it as invoice."_s}));
    // Pictures that are no papers are not read for their paper kind.
    EXPECT_EQ(doubts(u"IMG_0001.jpg"_s, withText(tenWords), {FileCategory::photo, Certainty::likely}, std::nullopt,
                     std::nullopt, receiptReader),
              QStringList({u"Its words point to photo."_s}));

    // The rows probe both the kind and the probability. A receipt shape speaks at 0.85 but not at
    // 0.84, and a menu stays silent even at 0.99. A shape that agrees with the words, as
    // bankStatement does, still gets its line.
    const struct
    {
        QString kind;
        double probability;
        QStringList doubts;
    } shapes[] = {
        {u"idDocument"_s, 0.9, {u"Its words say bank statement."_s, u"It's shaped like an ID card."_s}},
        {u"receipt"_s, 0.85, {u"Its words say bank statement."_s, u"It's shaped like a till receipt."_s}},
        {u"bankStatement"_s, 0.99, {u"Its words say bank statement."_s, u"It looks like bank statement."_s}},
        {u"receipt"_s, 0.84, {u"Its words say bank statement."_s}},
        {u"menu"_s, 0.99, {u"Its words say bank statement."_s}},
    };
    for (const auto &shape : shapes) {
        FileContent scanned = withText(tenWords);
        scanned.pageKind = shape.kind;
        scanned.pageKindProbability = shape.probability;
        // The words are certain in every row, so their line is constant and just the shape's line
        // varies; the streamed kind and probability tell which row failed.
        EXPECT_EQ(doubts(u"scan.pdf"_s, scanned, {FileCategory::bankStatement, Certainty::certain}), shape.doubts)
            << shape.kind.toStdString() << " " << shape.probability;
    }
}

TEST(ReasonsAndDoubts, ATaughtKindThisFileDoesNotBearOut)
{
    const struct
    {
        FileCategory category;
        // The wording expected for the category within the sentence; it can't be built from the
        // category's name, as ticket becomes "tickets and bookings".
        QString plural;
    } lessons[] = {
        {FileCategory::contract, u"contracts"_s},
        {FileCategory::ticket, u"tickets and bookings"_s},
        {FileCategory::studyMaterial, u"study material"_s},
        {FileCategory::bankStatement, u"bank statements"_s},
    };
    for (const auto &lesson : lessons) {
        // The words point to invoice, which none of the taught categories is, so each row is a
        // conflict between lesson and file.
        const QStringList found = doubts(u"scan.pdf"_s, withText(tenWords), {FileCategory::invoice, Certainty::likely},
                                         std::nullopt, Lessons::Kind{lesson.category, u"insurance"_s});
        // The words' line comes before the lesson's. The lesson's line quotes its own word,
        // "insurance", unchanged, while the category supplies the plural.
        EXPECT_EQ(found,
                  QStringList({u"Its words point to invoice."_s, u"You said “insurance” files are "_s + lesson.plural +
                                                                     u", but this one reads as something else."_s}));
    }
}
