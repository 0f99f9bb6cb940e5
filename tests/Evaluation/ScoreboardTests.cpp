// The scoreboard's records, regression lines, scoring rules, tallies and differences between golden runs.
#include "Evaluation/ScoreTally.h"
#include "Evaluation/Scoreboard.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>

namespace pellam {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::TempFolder;

// Checks the scoreboard's parts one by one without running the engine. Hand-made proposals are
// held against hand-made truths, and small JSON files in a temporary folder go through the
// readers. A proposal is an invoice in no folder unless a test says otherwise, and its paths lie
// below /files, which no test creates. Messages are compared whole and in order, so a change of
// wording or of the order of the checks shows up here.
Proposal proposal(const QString &original, const QString &newName, FileCategory category = FileCategory::invoice,
                  std::optional<QString> destination = std::nullopt)
{
    std::optional<FileUrl> folder;
    if (destination)
        folder = FileUrl::fromPath(u"/files/"_s + *destination);
    return Proposal(FileUrl::fromPath(u"/files/"_s + original), newName, folder, category, u"A file"_s,
                    Proposal::Source::basicRules, std::nullopt);
}

// An entry with only these two fields demands nothing of a proposal. Each further field that a
// test sets switches on one check.
Scoreboard::Truth truthFor(const QString &file, const QString &group)
{
    Scoreboard::Truth truth;
    truth.file = file;
    truth.group = group;
    return truth;
}

TEST(ScoreboardRecords, TruthFilesReadWholeOrNotAtAll)
{
    const TempFolder folder;
    const FileUrl url = FileUrl::fromPath(folder.path());
    // Covers the ways a field can be absent: null and a missing key both read as unset, while an
    // empty "copyOf" stays set, because it marks an original. An unknown key is passed over.
    folder.write(u"truth.json"_s, R"([{"file": "a.pdf", "group": "papers", "theme": null, "extra": 1,
                                      "copyOf": ""}, {"file": "b.pdf", "group": "papers"}])");
    const QList<Scoreboard::Truth> truths = Scoreboard::readTruth(url);
    ASSERT_EQ(truths.size(), 2);
    EXPECT_FALSE(truths[0].theme);
    EXPECT_EQ(truths[0].copyOf, u""_s);
    EXPECT_FALSE(truths[1].copyOf);

    // In turn: a second entry without its group, text where a list belongs, an object instead of a
    // list, and broken JSON. One bad entry spoils the whole file, even after a good one.
    for (const QByteArray &bad : {R"([{"file": "a.pdf", "group": "p"}, {"file": "b.pdf"}])"_ba,
                                  R"([{"file": "a.pdf", "group": "p", "nameHas": "invoice"}])"_ba, "{}"_ba, "["_ba}) {
        folder.write(u"truth.json"_s, bad);
        EXPECT_THROW(Scoreboard::readTruth(url), DecodingError) << bad.constData();
    }
    QFile::remove(folder.filePath(u"truth.json"_s));
    // A missing file is another kind of error than an unreadable one, so a caller can tell them
    // apart.
    EXPECT_THROW(Scoreboard::readTruth(url), std::system_error);
}

TEST(ScoreboardRecords, GoldenRecordsRoundTrip)
{
    Scoreboard::Golden golden{u"sub/a.pdf"_s,
                              u"A.pdf"_s,
                              u"/Finance"_s,
                              u"invoice"_s,
                              std::nullopt,
                              true,
                              u"An invoice"_s,
                              QStringList{u"read"_s},
                              ModelAnswer{std::nullopt, FileCategory::receipt, true},
                              1.5,
                              QHash<QString, double>{{u"agree"_s, 0.5}}};
    const QJsonValue coded = json::Coder<Scoreboard::Golden>::encode(golden);
    // An unset field is left out of the JSON rather than written as null, and must still come back
    // as unset for the round trip to be equal.
    EXPECT_FALSE(coded.toObject().contains(u"kind"_s));
    EXPECT_TRUE(coded.toObject().contains(u"signals"_s));
    EXPECT_EQ(json::Coder<Scoreboard::Golden>::decode(coded), golden);
}

// Each call puts a whole new history in place of the last one, listed from the earliest run to the
// latest.
void writeScores(const TempFolder &folder, const QByteArray &runs)
{
    folder.write(u"scores.json"_s, runs);
}

TEST(ScoreboardRecords, RegressionsCompareWithTheBestEarlierRunOfTheSameMode)
{
    const TempFolder folder;
    const FileUrl url = FileUrl::fromPath(folder.path());
    // No history, or a single run as below, means there is nothing to compare with; neither is an
    // error.
    EXPECT_TRUE(Scoreboard::regressions(url).isEmpty());
    writeScores(folder, R"([{"label": "a", "date": 1, "groups": {"papers": [3, 5]}}])");
    EXPECT_TRUE(Scoreboard::regressions(url).isEmpty());

    // Group "b" falls from 4 to 1 but has three numbers where a pair belongs, so it is passed
    // over. "Z" comes before "papers" because capitals sort first.
    writeScores(folder, R"([{"label": "a", "date": 1, "groups": {"papers": [3, 5], "b": [4, 4], "Z": [2, 2]}},
                            {"label": "b", "date": 2, "groups": {"papers": [2, 5], "b": [1, 4, 9], "Z": [1, 2]}}])");
    EXPECT_EQ(Scoreboard::regressions(url), (QStringList{u"Z: 1 of 2, best was 2"_s, u"papers: 2 of 5, best was 3"_s}));

    // The group grew from 5 files to 6, so 2 right against 3 says nothing about the engine and
    // isn't reported.
    writeScores(folder, R"([{"label": "a", "date": 1, "groups": {"papers": [3, 5]}},
                            {"label": "b", "date": 2, "groups": {"papers": [2, 6]}}])");
    EXPECT_TRUE(Scoreboard::regressions(url).isEmpty());

    // Only the later run used the model. The earlier one has no "withModel" key and counts as
    // another mode, so 5 against 2 is not compared.
    writeScores(folder, R"([{"label": "rules", "date": 1, "groups": {"papers": [5, 5]}},
                            {"label": "b", "date": 2, "groups": {"papers": [2, 5]}, "withModel": true}])");
    EXPECT_TRUE(Scoreboard::regressions(url).isEmpty());

    // A history with a malformed run gives no regressions instead of throwing.
    writeScores(folder, R"([{"label": "a", "date": 1, "groups": {"papers": [3, 5]}}, {"label": 3}])");
    EXPECT_TRUE(Scoreboard::regressions(url).isEmpty());
}

TEST(ScoringRules, EachCheckAddsOneTextInOrder)
{
    Scoreboard::Truth truth = truthFor(u"a.pdf"_s, u"papers"_s);
    EXPECT_TRUE(Scoreboard::mistakes(proposal(u"a.pdf"_s, u"Anything.pdf"_s), truth).isEmpty());

    truth.category = u"invoice"_s;
    // One word of this list is enough: the good name below has Northwind but not acme.
    truth.nameHas = QStringList{u"Northwind"_s, u"acme"_s};
    truth.nameAlsoHas = QStringList{u"march"_s};
    truth.nameAvoids = QStringList{u"bath"_s, u"bristol"_s};
    truth.amount = u"1,234.50"_s;
    truth.datesInPaper = QStringList{u"2024-03-12"_s};
    truth.sumsInPaper = QStringList{u"12.50"_s};
    // Words match regardless of case and also as the start of a longer word, as in "Northwinds".
    // Sums match by value, so €12,50 agrees with the printed 12.50.
    EXPECT_TRUE(Scoreboard::mistakes(proposal(u"a.pdf"_s, u"Northwinds March 1,234.50 2024-03-12 €12,50.pdf"_s), truth)
                    .isEmpty());
    // Two of the unwanted words are in the name, yet only "bath", the first in the truth's list,
    // is reported. Of the two dates only the one that isn't printed counts as a mistake.
    EXPECT_EQ(Scoreboard::mistakes(
                  proposal(u"a.pdf"_s, u"Bristol Bath 2024-03-13 2024-03-12 $99.pdf"_s, FileCategory::receipt), truth),
              (QStringList{u"is receipt, should be invoice"_s, u"name doesn't say Northwind or acme"_s,
                           u"name doesn't say which: march"_s, u"name says “bath”, which isn't in the file"_s,
                           u"name doesn't have the total 1,234.50"_s, u"date 2024-03-13 isn't printed on it"_s,
                           u"sum $99 isn't printed on it"_s}));
}

TEST(ScoringRules, KindsAndFolders)
{
    Scoreboard::Truth truth = truthFor(u"a.jpg"_s, u"pictures"_s);
    truth.category = u"photo"_s;
    // A graphic passes where the truth asks for a photo.
    EXPECT_TRUE(Scoreboard::mistakes(proposal(u"a.jpg"_s, u"a.jpg"_s, FileCategory::graphic), truth).isEmpty());
    // Kinds are compared by exact spelling, so the capital alone makes this a mistake for a
    // proposal that is an invoice.
    truth.category = u"Invoice"_s;
    EXPECT_EQ(Scoreboard::mistakes(proposal(u"a.jpg"_s, u"a.jpg"_s), truth).size(), 1);

    Scoreboard::Truth video = truthFor(u"a.mov"_s, u"videos"_s);
    video.videoKind = u"other"_s;
    EXPECT_EQ(Scoreboard::mistakes(proposal(u"a.mov"_s, u"a.mov"_s), video),
              QStringList{u"in no folder, should be Video"_s});
    // A video kind or theme that the scoring doesn't know checks nothing, so even a video in no
    // folder passes.
    video.videoKind = u"cats"_s;
    video.theme = u"cats"_s;
    EXPECT_TRUE(Scoreboard::mistakes(proposal(u"a.mov"_s, u"a.mov"_s), video).isEmpty());

    // Takes whichever theme is listed first, so the test doesn't depend on a particular name.
    const Theme travel = Theme::allCases().front();
    Scoreboard::Truth camera = truthFor(u"a.mov"_s, u"videos"_s);
    camera.videoKind = u"camera"_s;
    EXPECT_TRUE(Scoreboard::mistakes(
                    proposal(u"a.mov"_s, u"a.mov"_s, FileCategory::video, u"Videos/"_s + travel.folderName()), camera)
                    .isEmpty());
    camera.theme = travel.rawValue();
    // The wrong folder counts twice: it isn't where camera videos go, and it isn't the theme's
    // folder.
    EXPECT_EQ(
        Scoreboard::mistakes(proposal(u"a.mov"_s, u"a.mov"_s, FileCategory::video, u"Elsewhere"_s), camera).size(), 2);
}

TEST(ScoringRules, SumsWrittenInNames)
{
    // The digits after the last separator decide. Three make it a thousands mark, so $1,234 and
    // $1.234 are both 1234; two make it a decimal mark, so $12,50 is 12.5. A single digit after a
    // comma is no decimal, so $12,5 is 125, whereas 12.5 with a point stays 12.5.
    const QList<std::pair<QString, std::optional<double>>> cases{
        {u"x € 1.234,56"_s, 1234.56}, {u"$1,234"_s, 1234},   {u"$12,50"_s, 12.5}, {u"$12,5"_s, 125},
        {u"$1.234"_s, 1234},          {u"12.5 eur"_s, 12.5}, {u"rs. 400"_s, 400}, {u"₹1,23,456.00"_s, 123456},
    };
    for (const auto &[name, value] : cases) {
        const auto sum = Scoreboard::sumInName(name);
        ASSERT_TRUE(sum) << qPrintable(name);
        EXPECT_EQ(sum->second, value) << qPrintable(name);
    }
    // The first part is the sum as written in the name, without the words around it; the second is
    // its value.
    EXPECT_EQ(Scoreboard::sumInName(u"total 12.5 eur paid"_s)->first, u"12.5 eur"_s);
    // Neither a date without a currency nor a number right after a minus sign is taken for a sum.
    EXPECT_FALSE(Scoreboard::sumInName(u"2024-05-01"_s));
    EXPECT_FALSE(Scoreboard::sumInName(u"-12 eur"_s));
    // Digits of another script are found as a sum but give no value, so a caller must check the
    // second part before using it.
    EXPECT_FALSE(Scoreboard::sumInName(u"$١٢"_s)->second);
}

TEST(ScoringRules, PicturesNamedByTheirHeading)
{
    Proposal picture = proposal(u"IMG_1.png"_s, u"Quarterly Plan 2024-05-01 2.png"_s, FileCategory::graphic);
    EXPECT_TRUE(Scoreboard::isPicture(picture));
    // The reasons are still empty, so there is no heading that the name could have come from.
    EXPECT_FALSE(Scoreboard::namedByHeading(picture));
    // Only the text that was read counts as a heading. Case and punctuation are ignored, and so
    // are the date and the number at the end of the name: "Quarterly Plan 2024-05-01 2" matches
    // "Quarterly plan!".
    picture.why = {Reason(Reason::Kind::seen, u"a chart"_s), Reason(Reason::Kind::read, u"Quarterly plan!"_s)};
    EXPECT_TRUE(Scoreboard::namedByHeading(picture));
    // The word in front of the heading doesn't stop the match either.
    picture.newName = u"Screenshot Quarterly plan.png"_s;
    EXPECT_TRUE(Scoreboard::namedByHeading(picture));
    // Nothing is left of this heading once its punctuation is dropped, and an empty heading must
    // not match every name.
    picture.why = {Reason(Reason::Kind::read, u"!!"_s)};
    EXPECT_FALSE(Scoreboard::namedByHeading(picture));
    EXPECT_FALSE(Scoreboard::isPicture(proposal(u"a.pdf"_s, u"Quarterly plan.pdf"_s)));
}

TEST(ScoringRules, AllFilesSkipsHiddenNamesAndLinks)
{
    const TempFolder folder;
    folder.write(u".hidden.pdf"_s);
    folder.write(u"a.pdf"_s);
    folder.write(u"sub/b.pdf"_s);
    folder.write(u".secret/c.pdf"_s);
    // On Linux this makes a symbolic link. Its target is in the list already, so following it
    // would count the same file twice.
    QFile::link(folder.filePath(u"a.pdf"_s), folder.filePath(u"link.pdf"_s));
    QStringList names;
    for (const FileUrl &file : Scoreboard::allFiles(FileUrl::fromPath(folder.path())))
        names.append(file.path().mid(folder.path().size() + 1));
    // Sorted here so that the test doesn't rely on the order in which the folder is walked.
    names.sort();
    EXPECT_EQ(names, (QStringList{u"a.pdf"_s, u"sub/b.pdf"_s}));
    EXPECT_TRUE(Scoreboard::allFiles(FileUrl::fromPath(folder.filePath(u"none"_s))).isEmpty());
}

TEST(GoldenDifferences, OneLinePerChangedOrNewFile)
{
    Scoreboard::Golden before;
    before.file = u"a.pdf"_s;
    before.name = u"A.pdf"_s;
    before.category = u"invoice"_s;
    before.sure = true;
    Scoreboard::Golden after = before;
    after.folder = u"/Finance"_s;
    after.kind = u"camera"_s;
    after.sure = false;
    Scoreboard::Golden other = before;
    other.file = u"b.pdf"_s;
    EXPECT_TRUE(Scoreboard::differences({before}, {before}).isEmpty());
    // The two gaps look different: an empty folder leaves nothing before the arrow, hence the
    // double space, while an unset video kind is written as "-".
    EXPECT_EQ(Scoreboard::differences({before}, {after, other}),
              (QStringList{u"a.pdf: folder  → /Finance; video kind - → camera; now NOT sure"_s, u"b.pdf: new file"_s}));
    after = before;
    after.name = u"B.pdf"_s;
    after.category = u"receipt"_s;
    EXPECT_EQ(Scoreboard::differences({before}, {after}),
              QStringList{u"a.pdf: name “A.pdf” → “B.pdf”; kind invoice → receipt"_s});
}

TEST(ScoreTally, ReadingsThatRanOutAreCountedApartNotScored)
{
    Scoreboard::Tally tally;
    // The report has a row for each of these groups, even for the sealed one, in which nothing was
    // scored.
    tally.groups = {u"papers"_s, u"sealed photos"_s};
    const Scoreboard::Truth right = truthFor(u"a.pdf"_s, u"papers"_s);
    // A file that was read is counted in two steps, first its answer and then its outcome, here
    // without mistakes and after 1 second. A file that ran out of time goes through countNotRead
    // alone, so "papers" stays at 1 of 1 and not 1 of 2.
    Scoreboard::countAnswer(tally, right, proposal(u"a.pdf"_s, u"A.pdf"_s), true);
    Scoreboard::countOutcome(tally, right, {}, 1);
    Scoreboard::countNotRead(tally, truthFor(u"scan.jpg"_s, u"papers"_s));
    Scoreboard::countNotRead(tally, truthFor(u"held.jpg"_s, u"sealed photos"_s));

    const QStringList lines = Scoreboard::report(tally, u"busy"_s, std::nullopt);
    EXPECT_EQ(lines.mid(0, 6),
              (QStringList{u"Scoreboard: busy"_s, u"papers                       1 of   1  100%    1.0 s a file"_s,
                           u"sealed photos                0 of   0    0%    0.0 s a file"_s,
                           u"Everything                   1 of   1  100%"_s,
                           u"“Not sure” on 0 files, 0 of them wrong; sure but wrong on 0."_s,
                           u"Not read (time): 2 (not scored)."_s}));
    // Only the file of an open group is listed; none is wrong.
    EXPECT_EQ(lines.mid(6), (QStringList{QString(), u"Not read (time):"_s, u"  scan.jpg"_s}));
}

} // namespace
} // namespace pellam
