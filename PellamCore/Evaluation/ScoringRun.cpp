// The scoring run: the engine over a labelled folder, readings that ran out tried again, tallied per group, reported
// and optionally recorded.
#include "Evaluation/Scoreboard.h"

#include "Evaluation/CopyChecks.h"
#include "Evaluation/EvaluationText.h"
#include "Evaluation/ScoreTally.h"
#include "Naming/Pellamer.h"
#include "Naming/ReadingRetries.h"
#include "Reading/Pictures/WarmUp.h"

#include <QCoroSignal>

namespace pellam::Scoreboard {

using namespace Qt::Literals::StringLiterals;

namespace {

// One entry's answer in the order of the run: a copy check's outcome, or the engine's proposal to score.
struct Answer
{
    const Truth *entry;
    Outcome outcome;
    std::optional<Proposal> proposal;
    double seconds;
};

// The last recorded run of another label, else the last one.
std::optional<Past> earlierRun(const QList<Past> &runs, const QString &label)
{
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (run->label != label)
            return *run;
    }
    return runs.isEmpty() ? std::nullopt : std::optional(runs.last());
}

} // namespace

QCoro::Task<QString> run(FileUrl folder, PellamSettings settings, QString label, std::optional<QString> only,
                         Lessons lessons, bool record, Progress progress)
{
    QList<Truth> entries = readTruth(folder);
    if (only)
        entries.removeIf([&](const Truth &entry) { return entry.group != *only; });
    co_await PictureReading::warmUp();
    settings.gathersEvents = false;
    const Pellamer engine(std::move(settings), std::move(lessons));
    const Duplicates::Copies copies = co_await copiesOf(folder, entries);

    // Files whose reading ran out are read again after the others, as the application does; only a reading still
    // out of time after its tries is counted apart.
    ReadingRetries retries([&engine](Proposal waiting, FileUrl place, bool last) {
        return engine.readAgain(std::move(waiting), std::move(place), last);
    });
    QHash<FileUrl, Proposal> settled;
    QObject::connect(&retries, &ReadingRetries::settled, [&settled](const FileUrl &, const Proposal &proposal) {
        settled.insert(proposal.id(), proposal);
    });
    QList<Answer> answers;
    qsizetype done = 0;
    for (const Truth &entry : entries) {
        const FileUrl file = FileUrl::fromPath(folder.path() + u'/' + entry.file);
        const auto start = BootClock::now();
        Answer answer{&entry, {}, {}, 0};
        if (entry.copyOf) {
            answer.outcome = copyCheck(file, *entry.copyOf, copies);
        } else {
            answer.proposal = co_await engine.proposal(file, file.parent());
            if (answer.proposal->reading == Proposal::Reading::waiting)
                retries.add(*answer.proposal, file.parent());
        }
        answer.seconds = EvaluationText::secondsSince(start);
        answers.append(std::move(answer));
        if (progress)
            progress(++done, entries.size());
    }
    if (retries.size() > 0)
        co_await qCoro(&retries, &ReadingRetries::drained);

    Tally tally;
    for (Answer &answer : answers) {
        const Truth &entry = *answer.entry;
        if (!tally.groups.contains(entry.group))
            tally.groups.append(entry.group);
        if (answer.proposal) {
            const Proposal proposal = settled.value(answer.proposal->id(), *answer.proposal);
            if (proposal.reading != Proposal::Reading::inTime) {
                countNotRead(tally, entry);
                continue;
            }
            answer.outcome = {mistakes(proposal, entry), proposal.newName};
            countAnswer(tally, entry, proposal, answer.outcome.mistakes.isEmpty());
        }
        countOutcome(tally, entry, answer.outcome, answer.seconds);
    }

    QList<Past> runs = readScores(folder);
    const std::optional<Past> earlier = earlierRun(runs, label);
    Past past{label, QDateTime::currentDateTimeUtc(), {}, engine.settings.useAppleIntelligence};
    for (const QString &group : tally.groups)
        past.groups.insert(group, {tally.right.value(group), tally.total.value(group)});
    const QString text = report(tally, label, earlier).join(u'\n');
    if (record) {
        runs.append(past);
        writeScores(folder, runs);
    }
    co_return text;
}

} // namespace pellam::Scoreboard
