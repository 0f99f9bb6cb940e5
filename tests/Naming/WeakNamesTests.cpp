// Weak names, moments and the rules' words that disagree with the model's kind.
#include "Naming/Pellamer.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The tests compare the whole sentence, so a change of wording in weakName() must be repeated
// here.
const QString documentSentence = u"Its name says only that it's a document; what it is wasn't clear."_s;
// Expected for invoices, receipts and bank statements whose title names nobody. A contract titled
// "Agreement" gets no reason at all.
const QString senderSentence = u"Its name doesn't say who it's from."_s;

// Builds the facts from the name alone; no file is created. The screenshot flag is set by the
// caller and not worked out from the name, so a test of screenshots must pass true.
FileFacts factsFor(const QString &name, bool screenshot = false)
{
    const FileUrl url = FileUrl::fromPath(u"/tmp/inbox/"_s + name);
    const QString extension = url.pathExtension();
    // Stays empty for a name without an extension, such as "noextension", which lets a test cover
    // files of no known type.
    std::optional<ContentType> type;
    if (!extension.isEmpty())
        type = ContentType::forExtension(extension);
    // Filled by position, so this line must follow the order of the fields in FileFacts.
    return {url, name, url.baseName(), extension, type, 1, {}, {}, {}, screenshot};
}

FileContent withText(const QString &text)
{
    FileContent content;
    content.text = text;
    return content;
}

// Only the category differs between the judgements made here; the summary is the same filler text
// each time.
Judgement judgedAs(FileCategory category)
{
    Judgement judgement;
    judgement.category = category;
    judgement.summary = u"A paper."_s;
    return judgement;
}

} // namespace

// The sentence about documents comes first: "Scan document" gets it even as a contract. The one
// about the sender depends on the kind and on whether a word is left over that could be a name.
// "Electricity bill GmbH" leaves none, while "Lidl receipt" leaves "Lidl". "Rent receipt" is let
// through although it names nobody.
TEST(WeakNames, SaysWhyATitleMakesAWeakName)
{
    struct Case
    {
        QString title;
        FileCategory category;
        QString text;
        // The sentence expected for a weak name, or nullopt when the name is good enough.
        std::optional<QString> reason;
    };
    const QList<Case> cases = {
        // Only vague words; digits and punctuation are no words.
        {u"Scan document"_s, FileCategory::contract, {}, documentSentence},
        {u"Scan, page 2 – document (copy)"_s, FileCategory::document, {}, documentSentence},
        {u"Personal details"_s, FileCategory::idDocument, {}, documentSentence},
        {u"Lease agreement"_s, FileCategory::contract, {}, std::nullopt},
        {u"Agreement"_s, FileCategory::contract, {}, std::nullopt}, // a contract never gets the sender sentence
        // A bill's name of kind words, qualifiers, generic words and company endings names nobody.
        {u"Tax invoice"_s, FileCategory::invoice, u"TAX INVOICE\nTotal 120.00"_s, senderSentence},
        {u"Electricity bill GmbH"_s, FileCategory::invoice, {}, senderSentence},
        {u"Account statement"_s, FileCategory::bankStatement, u"Account statement\nOpening balance"_s, senderSentence},
        {u"Kassenbon"_s, FileCategory::receipt, {}, senderSentence},
        // A shop's name says who it is from.
        {u"Acme invoice"_s, FileCategory::invoice, {}, std::nullopt},
        {u"Lidl receipt"_s, FileCategory::receipt, {}, std::nullopt},
        {u"Invoice x Acme"_s, FileCategory::invoice, {}, std::nullopt},
        // Rent is paid to a landlord the name need not give.
        {u"Rent receipt"_s, FileCategory::receipt, {}, std::nullopt},
        // A whole kind heading of another language names nobody either.
        {u"Factura simplificada"_s, FileCategory::receipt, {}, senderSentence},
        {u"領収書"_s, FileCategory::receipt, {}, senderSentence},
    };
    for (const Case &test : cases) {
        // The same category goes into the description and into the call, and the file is
        // "scan.pdf" throughout, so a row varies nothing but title, category and text.
        const FileDescription description(test.title, std::nullopt, std::nullopt, test.category, QString(), false);
        EXPECT_EQ(Pellamer::weakName(description, test.category, factsFor(u"scan.pdf"_s), withText(test.text)),
                  test.reason)
            << test.title.toStdString();
    }
}

TEST(WeakNames, KeepsItsVagueWords)
{
    const QSet<QString> &vague = Pellamer::vagueNameWords();
    // The set holds 60 different words. A new word that is already in either list leaves the size
    // as it is; any other raises it and the sum here has to follow.
    EXPECT_EQ(vague.size(), 13 + 49 - 2); // "details" and "page" are in both lists
    for (const QString &word : {u"store"_s, u"information"_s, u"handwritten"_s, u"russian"_s, u"s"_s})
        EXPECT_TRUE(vague.contains(word)) << word.toStdString();
}

TEST(WeakNames, TellsTheMomentOfPicturesAndVideos)
{
    const QDateTime noon(QDate(2023, 7, 14), QTime(12, 0));
    // Filled with everything a moment can use and passed again to the refused files at the end, so
    // a refusal there comes from the file's facts and not from missing content.
    FileContent beach;
    beach.taken = noon;
    beach.latitude = 43.7;
    beach.longitude = 7.26;
    beach.imageLabels = {u"beach"_s, u"sea"_s};
    beach.imageHints = {u"sunset"_s};
    beach.faceCount = 2;
    beach.text = QString(u"x"_s).repeated(400);

    // Labels and hints end up in one list, the labels first. The text of 400 characters is cut to
    // 300.
    const auto photo = Pellamer::moment(factsFor(u"IMG_4411.jpg"_s), beach);
    ASSERT_TRUE(photo.has_value());
    EXPECT_EQ(photo->taken, noon);
    EXPECT_EQ(photo->latitude, 43.7);
    EXPECT_EQ(photo->longitude, 7.26);
    EXPECT_EQ(photo->labels, QStringList({u"beach"_s, u"sea"_s, u"sunset"_s}));
    EXPECT_EQ(photo->faces, 2);
    EXPECT_EQ(photo->text.size(), 300);

    // With empty content the date can come only from the name, here "20230714". It is compared as
    // a local day, so the zone in which the instant is held doesn't matter.
    const auto named = Pellamer::moment(factsFor(u"IMG_20230714_180322.jpg"_s), FileContent());
    ASSERT_TRUE(named.has_value());
    ASSERT_TRUE(named->taken.has_value());
    EXPECT_EQ(named->taken->toLocalTime().date(), QDate(2023, 7, 14));
    EXPECT_TRUE(Pellamer::moment(factsFor(u"clip.mp4"_s), beach).has_value());

    // A .png would count as a picture; the screenshot flag alone rules it out, even with a date
    // and a place in the content.
    EXPECT_FALSE(Pellamer::moment(factsFor(u"Screenshot 2023-07-14 at 18.03.22.png"_s, true), beach).has_value());
    EXPECT_FALSE(Pellamer::moment(factsFor(u"scan.pdf"_s), beach).has_value());
    EXPECT_FALSE(Pellamer::moment(factsFor(u"noextension"_s), beach).has_value());
}

TEST(WeakNames, FindsRulesThatDisagreeWithTheModel)
{
    // Fixed answers to the question whether a paper is a known document, so each row sets that
    // answer itself through knownDocument.
    const auto unknown = [](const FileFacts &, const FileContent &) { return false; };
    const auto known = [](const FileFacts &, const FileContent &) { return true; };
    // Would disagree like the first row, were it not marked as heard. The copy without a category
    // likewise differs from that row in one point only.
    Judgement heard = judgedAs(FileCategory::receipt);
    heard.heard = true;
    Judgement noCategory = judgedAs(FileCategory::receipt);
    noCategory.category.reset();

    struct Case
    {
        const char *what;
        std::optional<Judgement> judgement;
        QString name;
        QString text;
        bool knownDocument;
        bool disagree;
    };
    // The first row is the one that disagrees: the lone word "Invoice" makes an invoice likely,
    // and the model said receipt. The others change the inputs and must all give false. A full
    // invoice text makes the rules certain, and then there is nothing left to disagree about.
    const QList<Case> cases = {
        {"a likely invoice against the model's receipt", judgedAs(FileCategory::receipt), u"scan.pdf"_s, u"Invoice"_s,
         false, true},
        {"the same, but a known document", judgedAs(FileCategory::receipt), u"scan.pdf"_s, u"Invoice"_s, true, false},
        {"the same kind", judgedAs(FileCategory::invoice), u"scan.pdf"_s, u"Invoice"_s, false, false},
        {"certain rules never disagree", judgedAs(FileCategory::receipt), u"scan.pdf"_s,
         u"INVOICE\nAcme GmbH\nInvoice number 1234\nTotal due 120.00 EUR\nPlease pay within 14 days"_s, false, false},
        {"a likely reading that is only the format's fallback", judgedAs(FileCategory::receipt), u"scan.pdf"_s,
         u"Total 12.40"_s, false, false},
        {"a photo the model calls a receipt", judgedAs(FileCategory::receipt), u"IMG_4411.jpg"_s, QString(), false,
         false},
        {"a video is settled by its type", judgedAs(FileCategory::document), u"clip.mp4"_s, u"Invoice"_s, false, false},
        {"a spoken judgement", heard, u"scan.pdf"_s, u"Invoice"_s, false, false},
        {"no category", noCategory, u"scan.pdf"_s, u"Invoice"_s, false, false},
        {"no judgement", std::nullopt, u"scan.pdf"_s, u"Invoice"_s, false, false},
    };
    for (const Case &test : cases) {
        // The two lambdas have different types; wrapping both in std::function gives the
        // conditional a single type to pass on.
        EXPECT_EQ(Pellamer::wordsDisagree(test.judgement, factsFor(test.name), withText(test.text),
                                          test.knownDocument ? std::function(known) : std::function(unknown)),
                  test.disagree)
            << test.what;
    }
}

// A recorded meeting is titled from the topic its speakers announce; other videos and silent ones are not.
TEST(WeakNames, TitlesARecordedMeetingFromItsTranscript)
{
    // Two minutes with a speech share of 0.6, which together with the recorder's file name is read
    // as a meeting. The announcement stands in the first of the two spoken pieces.
    FileContent meeting;
    meeting.duration = 120;
    meeting.sounds = Soundscape{0.6, 0, 0, {}};
    meeting.spoken = {{0, u"Welcome to the quarterly planning meeting."_s}, {4, u"Let's begin."_s}};
    const FileFacts recorder = factsFor(u"GMT20240501-101203_Recording_1920x1080.mp4"_s);

    const std::optional<Judgement> judged = Pellamer::spokenTitle(recorder, meeting);
    // Stops the test when nothing was returned, since the lines below dereference the result.
    ASSERT_TRUE(judged);
    EXPECT_EQ(judged->title, u"Quarterly planning meeting"_s);
    EXPECT_EQ(judged->summary, u"A meeting or talk: Quarterly planning meeting."_s);
    EXPECT_EQ(judged->videoKind, VideoKind::meeting);
    EXPECT_TRUE(judged->heard);
    EXPECT_FALSE(judged->saw);

    // Keeps the duration and the sounds and loses only the words, so speech that was measured but
    // not transcribed gives no title.
    FileContent silent = meeting;
    silent.spoken.clear();
    EXPECT_FALSE(Pellamer::spokenTitle(recorder, silent));
    // The same words under a name that suggests no meeting, then a recorder's name on a PDF: the
    // transcript alone is not enough.
    EXPECT_FALSE(Pellamer::spokenTitle(factsFor(u"holiday_beach.mp4"_s), meeting));
    EXPECT_FALSE(Pellamer::spokenTitle(factsFor(u"GMT20240501-101203_Recording.pdf"_s), meeting));
}
