// The evaluation runs over the project's own labelled folder, and the hostile samples with the robustness run.
#include "Evaluation/Fuzz.h"
#include "Evaluation/Scoreboard.h"
#include "EvaluationFolder.h"
#include "Platform/FileSystem.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellam {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::await;
using test::TempFolder;

// Runs the scoreboard and the robustness check inside the test process, on temporary folders, and
// compares the text they return line by line. Labelled runs use a copy of the evaluation folder;
// tests that need particular births, links or pipes write their own files. A recorded run must
// come before the one that is measured against it, since the record in the folder is all that
// joins them. Where a run must change nothing, a snapshot of the folder is taken before and after.
FileUrl evaluationCopy(const TempFolder &folder)
{
    return FileUrl::fromPath(test::evaluationCopy(folder, QUILLORY_EVAL_FOLDER));
}

// Every run here starts from these settings. A test that needs a worse run changes one more field,
// so that a drop in the score can only come from that field.
PellamSettings rulesOnly()
{
    PellamSettings settings;
    settings.useAppleIntelligence = false;
    return settings;
}

TEST(ScoringRun, ScoresTheOwnFolderRecordsAndReportsARegression)
{
    const TempFolder folder;
    const FileUrl eval = evaluationCopy(folder);
    // The last argument asks for the run to be recorded: it leaves one entry for readScores here,
    // while a run given false leaves none.
    const QString first = await(Scoreboard::run(eval, rulesOnly(), u"rules"_s, std::nullopt, {}, true));
    const QStringList lines = first.split(u'\n');
    ASSERT_GE(lines.size(), 6) << qPrintable(first);
    EXPECT_EQ(lines[0], u"Scoreboard: rules"_s);
    EXPECT_TRUE(lines[1].startsWith(u"papers                       3 of   3  100%"_s)) << qPrintable(first);
    EXPECT_TRUE(lines[2].startsWith(u"copies                       2 of   2  100%"_s)) << qPrintable(first);
    // The total takes in the sealed file too: 3 papers, 2 copies and 1 sealed make 6.
    EXPECT_EQ(lines[4], u"Everything                   6 of   6  100%"_s);
    EXPECT_EQ(lines[5], u"“Not sure” on 0 files, 0 of them wrong; sure but wrong on 0."_s);
    EXPECT_FALSE(first.contains(u"receipt.txt"_s));
    EXPECT_EQ(Scoreboard::readScores(eval).size(), 1);

    PellamSettings worse = rulesOnly();
    // Files now keep their old names, so the papers and the sealed bill fail, while the copies
    // score as before and are missing from the regressions below.
    worse.renameFiles = false;
    const QString second = await(Scoreboard::run(eval, worse, u"no names"_s, std::nullopt, {}, true));
    EXPECT_TRUE(second.contains(u"(was 3 of 3 in “rules”)"_s)) << qPrintable(second);
    // Of a sealed group the report gives only how many were wrong; the list of wrong files starts
    // with the papers.
    EXPECT_TRUE(second.contains(u"Sealed groups: 1 wrong (not shown, never tuned on)."_s)) << qPrintable(second);
    EXPECT_TRUE(second.contains(u"\nWrong:\n  ✗ papers/"_s)) << qPrintable(second);
    EXPECT_EQ(Scoreboard::regressions(eval),
              (QStringList{u"papers: 0 of 3, best was 3"_s, u"sealed bills: 0 of 1, best was 1"_s}));
}

// A copied evaluation folder gives its files new births in whatever order the copier met them: here the copy, with
// the shorter name, is born first. The truth says which was first, and the run tells them apart by it.
TEST(ScoringRun, CopyChecksGoByTheTruthsBirthOrderNotTheFolders)
{
    // The two files with the shopping list are the pair; the garden notes differ and belong to no
    // pair.
    const TempFolder folder;
    const QString copy = folder.write(u"copies/a.txt"_s, "Shopping list\nmilk\n");
    const auto born = FileSystem::real().status(FileUrl::fromPath(copy), Links::dontFollow)->born;
    // Without birth times the order this test sets up can't be made, so it is skipped instead of
    // failing.
    if (!born)
        GTEST_SKIP() << "The temporary folder's file system keeps no birth times.";
    // Waits until the clock is 20 ms past the first file's birth. Files written in quick
    // succession can get the same time stamp, and then neither would be the earlier one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FileSystem::real().now() > *born + std::chrono::milliseconds(20); },
                                test::patience()));
    folder.write(u"copies/list.txt"_s, "Shopping list\nmilk\n");
    folder.write(u"copies/garden.txt"_s, "Meeting notes about the garden.\n");
    // An empty "copyOf" says that the file is an original. This names list.txt as the original
    // although a.txt was born first, so a run going by the disk would have the pair the wrong way
    // round.
    folder.write(u"truth.json"_s, R"([{"file": "copies/a.txt", "group": "copies", "copyOf": "copies/list.txt"},
                                      {"file": "copies/list.txt", "group": "copies", "copyOf": ""},
                                      {"file": "copies/garden.txt", "group": "copies", "copyOf": ""}])");
    const FileUrl eval = FileUrl::fromPath(folder.path());
    const QString report = await(Scoreboard::run(eval, rulesOnly(), u"rules"_s, std::nullopt, {}, false));
    EXPECT_TRUE(report.contains(u"copies                       3 of   3  100%"_s)) << qPrintable(report);
    // All three files are still there: the run neither removes the copy it found nor leaves
    // anything beside it.
    EXPECT_EQ(QDir(folder.filePath(u"copies"_s)).entryList(QDir::Files).size(), 3);
}

TEST(ScoringRun, OnlyAGroupWithoutEntriesAndABadTruthFile)
{
    const TempFolder folder;
    const FileUrl eval = evaluationCopy(folder);
    // A group that no entry belongs to is not an error. It gives a total of 0 of 0, shown as 0%
    // without dividing by zero.
    EXPECT_EQ(await(Scoreboard::run(eval, rulesOnly(), u"x"_s, u"none"_s, {}, false)),
              u"Scoreboard: x\nEverything                   0 of   0    0%\n"
              "“Not sure” on 0 files, 0 of them wrong; sure but wrong on 0."_s);
    EXPECT_TRUE(Scoreboard::readScores(eval).isEmpty());
    // The file is a number and the group is missing. The run must throw for such an entry, not
    // pass over it and score the rest.
    folder.write(u"truth.json"_s, "[{\"file\": 1}]");
    EXPECT_THROW(await(Scoreboard::run(eval, rulesOnly(), u"x"_s, std::nullopt, {}, true)), DecodingError);
    EXPECT_THROW(await(Scoreboard::calibration(eval, rulesOnly())), DecodingError);
}

TEST(GoldenRun, RecordsEachLabelledFileAndReplaysToTheSameAnswers)
{
    const TempFolder folder;
    const FileUrl eval = evaluationCopy(folder);
    const QList<Scoreboard::Golden> first = await(Scoreboard::golden(eval, rulesOnly(), std::nullopt));
    // Of the 6 labelled files the 2 copies get no record, which leaves the 3 papers and the sealed
    // one.
    ASSERT_EQ(first.size(), 4);
    EXPECT_EQ(first[0].file, u"papers/scan0001.txt"_s);
    EXPECT_EQ(first[0].folder, u"/Finance"_s);
    EXPECT_TRUE(first[0].seconds);
    // An empty map still asks for a replay, unlike nullopt, but holds no stored answers. With the
    // rules alone the same answers must come out again.
    const QList<Scoreboard::Golden> replayed = await(Scoreboard::golden(eval, rulesOnly(), Scoreboard::ReplayMap{}));
    EXPECT_TRUE(Scoreboard::differences(first, replayed).isEmpty());

    // Without a truth file the run falls back to every file in the folder, so files without a
    // label appear as well and the count rises from 4 to 7.
    QFile::remove(folder.filePath(u"truth.json"_s));
    const QList<Scoreboard::Golden> everything = await(Scoreboard::golden(eval, rulesOnly(), std::nullopt));
    ASSERT_EQ(everything.size(), 7);
    EXPECT_EQ(everything[0].file, u"copies/garden.txt"_s);
}

TEST(TimingReport, ReportsFilesKindsAndStagesAndLeavesTheStopwatchOff)
{
    const TempFolder folder;
    const FileUrl eval = evaluationCopy(folder);
    // Switched on beforehand, so that finding it off afterwards shows the run switches it off
    // itself and doesn't just leave it as it was.
    Stopwatch::on = true;
    const QStringList lines = await(Scoreboard::time(eval, rulesOnly())).split(u'\n');
    EXPECT_FALSE(Stopwatch::on.load());
    ASSERT_GE(lines.size(), 12);
    EXPECT_TRUE(lines[0].startsWith(u"4 files in "_s));
    EXPECT_EQ(lines[2], u"Slowest files:"_s);
    EXPECT_EQ(lines[8], u"By kind:"_s);
    EXPECT_TRUE(lines[9].startsWith(u"  other files    4 files, "_s)) << qPrintable(lines[9]);
    EXPECT_EQ(lines[11], u"Stages (a stage can sit inside another):"_s);

    const TempFolder empty;
    // The first line holds a time that changes from run to run, so it is cut off; the headings
    // stay even with nothing below them.
    EXPECT_EQ(await(Scoreboard::time(FileUrl::fromPath(empty.path()), rulesOnly())).section(u'\n', 1),
              u"\nSlowest files:\n\nBy kind:\n\nStages (a stage can sit inside another):\n"_s);
}

TEST(Explaining, ShowsTheReadingAndTheAnswer)
{
    const TempFolder folder;
    const FileUrl eval = evaluationCopy(folder);
    const QString text =
        await(Scoreboard::explain(eval.appending(u"papers"_s).appending(u"scan0001.txt"_s), rulesOnly()));
    const QStringList lines = text.split(u'\n');
    EXPECT_TRUE(lines[0].startsWith(u"scan0001.txt  read in "_s)) << qPrintable(text);
    EXPECT_TRUE(text.contains(u"\nwords: (category: PellamCore.FileCategory.invoice, certainty: "_s))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(u"\ntext: INVOICE / Northwind"_s));
    EXPECT_TRUE(text.contains(u"\nfolder: /Finance\n"_s));
    EXPECT_TRUE(text.contains(u"\nwhy: ["_s));
    // A part that doesn't apply to the file is left out altogether, not shown empty.
    EXPECT_FALSE(text.contains(u"\nvideo: "_s));
}

TEST(Calibration, OneRowPerLabelledFileLeavingOutCopiesAndSealedGroups)
{
    const TempFolder folder;
    const QList<Scoreboard::CalibrationRow> rows = await(Scoreboard::calibration(evaluationCopy(folder), rulesOnly()));
    // Of 6 labelled files, 2 copies and 1 sealed one are left out, which leaves 3 rows.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value(u"file"_s), u"papers/scan0001.txt"_s);
    // Each row maps a column's name to its text, yes and no included, as "1" shows below. A new
    // column changes this count.
    EXPECT_EQ(rows[0].size(), 16);
    EXPECT_EQ(rows[0].value(u"right"_s), u"1"_s);
    EXPECT_EQ(rows[0].value(u"paper"_s), u"1"_s);
    EXPECT_TRUE(rows[0].value(u"rules"_s).startsWith(u"invoice:"_s));
}

// The file names, sizes, times and modes below a folder, links not followed.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    // The list comes sorted by name, so two snapshots of an unchanged folder are equal.
    // QDir::System is needed for pipes and links without a target, which Qt would otherwise leave
    // out.
    for (const QString &name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // Zeroed, so that an entry that can't be examined gives fixed values instead of whatever
        // was in memory.
        struct stat status
        {
        };
        ::lstat(QFile::encodeName(folder + u'/' + name).constData(), &status);
        entries.append(name + u' ' + QString::number(status.st_size) + u' ' + QString::number(status.st_mtim.tv_nsec) +
                       u' ' + QString::number(status.st_mode));
    }
    return entries;
}

TEST(HostileSamples, MakesEverySampleInANewFolderOnly)
{
    const TempFolder folder;
    const FileUrl samples = FileUrl::fromPath(folder.filePath(u"samples"_s));
    EXPECT_EQ(Fuzz::make(samples), 108);
    const QStringList names = QDir(samples.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_EQ(names.size(), 108);
    EXPECT_TRUE(names.contains(u"line\nbreak.pdf"_s));
    // Exact sizes hold only if the generator writes the same bytes each time; changing a sample's
    // content means changing its number here.
    EXPECT_EQ(QFileInfo(samples.appending(u"noisy.eml"_s).path()).size(), 8039129);
    EXPECT_EQ(QFileInfo(samples.appending(u"lines.ics"_s).path()).size(), 1877780);

    QFile liar(samples.appending(u"liar.xlsx"_s).path());
    ASSERT_TRUE(liar.open(QIODevice::ReadOnly));
    const QByteArray archive = liar.readAll();
    const auto word = [&](qsizetype at) { return qFromLittleEndian<quint32>(archive.constData() + at); };
    // Byte 22 of a ZIP entry's own header and byte 24 of its directory record both give the
    // unpacked size. Here they disagree, 4194304 against 10, so a reader that believes the
    // directory meets far more data than it was told.
    EXPECT_EQ(word(22), 4194304u);
    EXPECT_EQ(word(archive.indexOf("PK\x01\x02") + 24), 10u);
    QFile many(samples.appending(u"many.zip"_s).path());
    ASSERT_TRUE(many.open(QIODevice::ReadOnly));
    const QByteArray manyBytes = many.readAll();
    EXPECT_EQ(manyBytes.count("PK\x01\x02"), 20000);
    // The closing record of a ZIP without a comment is 22 bytes long and keeps the total number of
    // entries at byte 10, which is 12 bytes before the end.
    EXPECT_EQ(qFromLittleEndian<quint16>(manyBytes.constData() + manyBytes.size() - 12), 20000);

    // An existing folder is never emptied or used, and a folder under a file can't be made.
    const QStringList before = snapshot(samples.path());
    // Refused even though the folder holds nothing but the samples made a moment ago.
    EXPECT_THROW(Fuzz::make(samples), std::system_error);
    EXPECT_EQ(snapshot(samples.path()), before);
    const QString file = folder.write(u"plain.txt"_s, "text");
    EXPECT_THROW(Fuzz::make(FileUrl::fromPath(file + u"/samples"_s)), std::system_error);
    EXPECT_TRUE(QFileInfo(file).isFile());
}

TEST(RobustnessRun, PipesEndlessLinksAndHostileNamesEndInTimeAndChangeNothing)
{
    const TempFolder folder;
    folder.write(u"line\nbreak.txt"_s, "Invoice\nTotal due $45.00\n");
    folder.write(u"garbled.pdf"_s, "%PDF-1.7\n\x01\x02\x03");
    // Opening a pipe that nobody writes to waits for ever, and /dev/zero below never ends, so a
    // plain read of either would hang the run.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(u"pipe.pdf"_s)).constData(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(folder.filePath(u"zero.txt"_s)).constData()), 0);
    ASSERT_EQ(::symlink("/nowhere/missing.pdf", QFile::encodeName(folder.filePath(u"nowhere.pdf"_s)).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(folder.filePath(u"line\nbreak.txt"_s)).constData(),
                        QFile::encodeName(folder.filePath(u"inside.txt"_s)).constData()),
              0);
    const QStringList before = snapshot(folder.path());

    const QStringList lines = await(Fuzz::run(FileUrl::fromPath(folder.path()), rulesOnly(), 5, false)).split(u'\n');
    ASSERT_GE(lines.size(), 3);
    // Six entries were made above; the seventh is the run's own "vanished.pdf", which is also the
    // single file counted for an empty folder below.
    EXPECT_EQ(lines[0], u"7 files"_s);
    EXPECT_TRUE(lines[1].startsWith(u"slowest: \""_s));
    EXPECT_EQ(lines.mid(2), QStringList{u"no problems"_s});
    // The run's own extra file must leave no trace either.
    EXPECT_EQ(snapshot(folder.path()), before);

    const TempFolder empty;
    const QStringList alone = await(Fuzz::run(FileUrl::fromPath(empty.path()), rulesOnly(), 2.5, false)).split(u'\n');
    EXPECT_EQ(alone[0], u"1 files"_s);
    // Either end is right: the vanished file is answered quickly, or it runs out of time. The
    // limit of 2.5 seconds is then written as "2 s".
    EXPECT_TRUE(alone[1].startsWith(u"slowest: \"vanished.pdf\" in "_s) || alone[2].endsWith(u"no answer in 2 s"_s));
}

// What the run prints in verbose mode, caught from standard output.
QString printedBy(const FileUrl &folder)
{
    const TempFolder caught;
    const QByteArray path = QFile::encodeName(caught.filePath(u"out.txt"_s));
    // Text still in the buffer belongs to the tests before; unflushed, it would end up in the
    // caught file.
    std::fflush(stdout);
    // Keeps the real standard output open under another number, so that it can be put back after
    // the run.
    const int saved = ::dup(STDOUT_FILENO);
    const int into = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(into, STDOUT_FILENO);
    ::close(into);
    await(Fuzz::run(folder, rulesOnly(), 5, true));
    // Must come before the descriptor is put back, or the last of the run's text would go to the
    // real output and be missing here.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    QFile out(caught.filePath(u"out.txt"_s));
    EXPECT_TRUE(out.open(QIODevice::ReadOnly));
    return QString::fromUtf8(out.readAll());
}

TEST(RobustnessRun, NeverReadsThroughALinkLeadingOutOfTheFolder)
{
    const TempFolder outside;
    // Both papers have the same text, so only the file name in the output tells which of them was
    // read.
    const QString paper =
        outside.write(u"paper.txt"_s, "INVOICE\nNorthwind Office Supplies Ltd\nTotal due GBP 324.00\n");
    const TempFolder folder;
    folder.write(u"scan.txt"_s, "INVOICE\nNorthwind Office Supplies Ltd\nTotal due GBP 324.00\n");
    ASSERT_EQ(
        ::symlink(QFile::encodeName(paper).constData(), QFile::encodeName(folder.filePath(u"out.txt"_s)).constData()),
        0);
    const QString printed = printedBy(FileUrl::fromPath(folder.path()));
    EXPECT_TRUE(printed.startsWith(u"  \"scan.txt\" → \""_s)) << qPrintable(printed);
    // The link has a harmless name and a readable target; it is left out only because it leads
    // outside the folder.
    EXPECT_FALSE(printed.contains(u"out.txt"_s)) << qPrintable(printed);
}

} // namespace
} // namespace pellam
