// The recording of a run's outcomes, as each caller sets it: history batches, moves announced, failures worded once.
#include "Model/MoveRecorder.h"

#include "Foundation/PellamError.h"
#include "Platform/MoveFailure.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Puts one fixed run of six made-up outcomes through a fresh recorder for each of four callers'
// settings, then compares what came out: history batches, returned kinds, moved signals, sentences
// and failures. An outcome's place in the run is also the number in its file's name, so the
// expectations find files by position, and reordering the run means changing them. No file is
// touched; the outcomes are built by hand.
enum class What { moved, keptSource, missing, failed, left };

FileUrl fileOf(int number)
{
    return FileUrl::fromPath(u"/in/file %1.pdf"_s.arg(number));
}

// Starts with neither a move nor a failure and fills in at most one of them, according to `what`;
// a left file is the outcome where both stay empty.
MoveRun::Outcome outcome(What what, int number)
{
    const FileUrl file = fileOf(number);
    MoveRun::Outcome outcome{Proposal(file, u"Named.pdf"_s, std::nullopt, FileCategory::invoice, {},
                                      Proposal::Source::basicRules, std::nullopt),
                             std::nullopt, nullptr};
    const HistoryEntry entry{.id = QUuid::createUuid(), .from = file, .to = FileUrl::fromPath(u"/out/Named.pdf"_s)};
    switch (what) {
    case What::moved:
        outcome.applied = Organizer::Applied{entry, std::nullopt};
        break;
    case What::keptSource:
        // The one kind that carries both a history entry and an error: the copy arrived but the
        // source stayed, so it must show up among the moves and among the failures.
        outcome.applied = Organizer::Applied{
            entry, Organizer::SourceKept(std::make_error_code(std::errc::permission_denied), u"Copied, kept."_s)};
        break;
    case What::missing:
        outcome.failure = std::make_exception_ptr(PellamError::missing(file));
        break;
    case What::failed:
        outcome.failure = std::make_exception_ptr(
            MoveFailure(std::make_error_code(std::errc::no_space_on_device), u"Not moved: the drive is full."_s));
        break;
    case What::left:
        break;
    }
    return outcome;
}

// One run of every kind of outcome, in this order.
const What run[] = {What::moved, What::missing, What::failed, What::keptSource, What::left, What::moved};

struct Case
{
    const char *caller;
    bool records;       // the caller hands the recorder its history
    double recordEvery; // seconds between batches
    MoveRecorder::Missing missing;
    QList<qsizetype> batchesDuringRun; // sizes of the batches recorded while the outcomes come
    // The whole list after that call, not just what it added: {1, 1, 1} in both fields means
    // nothing was left to record at the end.
    QList<qsizetype> batchesAtEnd;     // and with the caller's record() at the end
    QStringList sentences;
};

TEST(MoveRecorder, TakesEachCallersRunAlike)
{
    // File 1 because the missing outcome stands second in the run, at index 1.
    const QString missing = PellamError::missing(fileOf(1)).errorDescription();
    // No elapsed time reaches infinity, so nothing is recorded while outcomes come in and the
    // closing record() hands over all three entries as one batch, {3}. An interval of 0 is always
    // over, which gives three batches of one.
    constexpr double never = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        // The page records with each of its updates, in one change with it.
        {"page sort",
         true,
         never,
         MoveRecorder::Missing::passOver,
         {},
         {3},
         {u"Not moved: the drive is full."_s, u"Copied, kept."_s}},
        {"sort at once",
         true,
         0,
         MoveRecorder::Missing::passOver,
         {1, 1, 1},
         {1, 1, 1},
         {u"Not moved: the drive is full."_s, u"Copied, kept."_s}},
        {"arrivals",
         true,
         0,
         MoveRecorder::Missing::passOver,
         {1, 1, 1},
         {1, 1, 1},
         {u"Not moved: the drive is full."_s, u"Copied, kept."_s}},
        // The set-aside adds its entries itself once every run is over, and tells a file no longer there.
        {"set-aside",
         false,
         0,
         MoveRecorder::Missing::tell,
         {},
         {},
         {missing, u"Not moved: the drive is full."_s, u"Copied, kept."_s}},
    };
    for (const Case &one : cases) {
        SCOPED_TRACE(one.caller);
        QList<qsizetype> batches;
        MoveRecorder::Record record;
        // Without a history the callback stays empty and `batches` can't grow, yet the entries,
        // signals and sentences below are still expected in full.
        if (one.records)
            record = [&batches](const QList<HistoryEntry> &entries) { batches.append(entries.size()); };
        MoveRecorder recorder(record, one.recordEvery, one.missing);
        QSignalSpy announced(&recorder, &MoveRecorder::moved);
        QList<MoveRecorder::Kind> kinds;
        for (int number = 0; number < int(std::size(run)); ++number)
            kinds.append(recorder.take(outcome(run[number], number)));
        // Compared before the closing record(), as afterwards the batches made during the run
        // could no longer be told from the last one.
        EXPECT_EQ(batches, one.batchesDuringRun);
        recorder.record();
        EXPECT_EQ(batches, one.batchesAtEnd);

        using Kind = MoveRecorder::Kind;
        EXPECT_EQ(kinds, (QList<Kind>{Kind::moved, Kind::missing, Kind::failed, Kind::moved, Kind::left, Kind::moved}));
        // The entries come from files 0, 3 and 5: two plain moves and the one whose source was
        // kept.
        EXPECT_EQ(recorder.entries().size(), 3);
        ASSERT_EQ(announced.size(), 3);
        // The second signal belongs to the kept source, file 3, as files 1 and 2 announce nothing.
        EXPECT_EQ(announced[1][0].value<HistoryEntry>().from, fileOf(3));
        EXPECT_EQ(recorder.sentences(), one.sentences);
        QList<FileUrl> failed;
        for (const UndoReport::Failure &failure : recorder.failures())
            failed.append(failure.first);
        // File 3 is listed although it moved, because its source stayed behind. File 1 is listed
        // only where missing files are told.
        const QList<FileUrl> told = one.missing == MoveRecorder::Missing::tell
                                        ? QList<FileUrl>{fileOf(1), fileOf(2), fileOf(3)}
                                        : QList<FileUrl>{fileOf(2), fileOf(3)};
        EXPECT_EQ(failed, told);
    }
}

} // namespace
