// The scoring run: the engine over a labelled folder, tallied per group, reported and optionally recorded.
#include "Evaluation/Scoreboard.h"

#include "Evaluation/EvaluationText.h"
#include "Naming/Pellamer.h"
#include "Reading/Duplicates.h"
#include "Reading/Pictures/WarmUp.h"

#include <QDir>
#include <QSet>

namespace pellam::Scoreboard {

using namespace Qt::Literals::StringLiterals;

namespace {

// The tallies of one run. Groups keep the order of their first entry.
struct Tally
{
    QStringList groups;
    QHash<QString, int> right;
    QHash<QString, int> total;
    QHash<QString, double> seconds;
    int unsureRight = 0;
    int unsureWrong = 0;
    int sureWrong = 0;
    int sealedWrong = 0;
    int pictures = 0;
    int sealedHeadings = 0;
    QStringList wrongLines;
    QStringList unsureLines;
    QStringList headingLines;
};

// What one entry came to: its mistakes and the proposed name (empty for a copy check).
struct Outcome
{
    QStringList mistakes;
    QString name;
};

// Each copy among the files of the folders that hold copy checks, mapped to the file it copies.
QCoro::Task<Duplicates::Copies> copiesOf(const FileUrl &folder, const QList<Truth> &entries)
{
    QSet<QString> places;
    for (const Truth &entry : entries) {
        if (entry.copyOf)
            places.insert(entry.file.contains(u'/') ? entry.file.section(u'/', 0, -2) : QString());
    }
    Duplicates::Copies copies;
    for (const QString &place : places) {
        const FileUrl listed = place.isEmpty() ? folder : FileUrl::fromPath(folder.path() + u'/' + place);
        QList<FileUrl> files;
        for (const QString &name : QDir(listed.path()).entryList(QDir::Files))
            files.append(listed.appending(name));
        const Duplicates::Copies found = co_await Duplicates::findAll(files);
        for (auto copy = found.begin(); copy != found.end(); ++copy) {
            if (!copies.contains(copy.key()))
                copies.insert(copy.key(), copy.value());
        }
    }
    co_return copies;
}

Outcome copyCheck(const FileUrl &file, const QString &copyOf, const Duplicates::Copies &copies)
{
    std::optional<QString> found;
    if (const auto copy = copies.constFind(file); copy != copies.constEnd())
        found = copy->fileName();
    const std::optional<QString> expected =
        copyOf.isEmpty() ? std::nullopt : std::optional(FileUrl::fromPath(u"/"_s + copyOf).fileName());
    if (found == expected)
        return {};
    if (expected)
        return {{u"not found as a copy of "_s + *expected}, {}};
    return {{u"taken for a copy of "_s + *found}, {}};
}

// Counts the picture and sureness of an ordinary entry's proposal.
void countAnswer(Tally &tally, const Truth &entry, const Proposal &proposal, bool right)
{
    const bool sealed = EvaluationText::isSealed(entry.group);
    if (isPicture(proposal)) {
        ++tally.pictures;
        if (namedByHeading(proposal)) {
            if (sealed)
                ++tally.sealedHeadings;
            else
                tally.headingLines.append(u"  "_s + entry.file + u"  ["_s + proposal.newName + u"]"_s);
        }
    }
    if (!proposal.sure) {
        ++(right ? tally.unsureRight : tally.unsureWrong);
        if (!sealed)
            tally.unsureLines.append(u"  "_s + (right ? u"✓"_s : u"✗"_s) + u" "_s + entry.file);
    } else if (!right) {
        ++tally.sureWrong;
    }
}

void countOutcome(Tally &tally, const Truth &entry, const Outcome &outcome, double seconds)
{
    tally.seconds[entry.group] += seconds;
    ++tally.total[entry.group];
    if (outcome.mistakes.isEmpty()) {
        ++tally.right[entry.group];
    } else if (EvaluationText::isSealed(entry.group)) {
        ++tally.sealedWrong;
    } else {
        QString line = u"  ✗ "_s + entry.file + u": "_s + outcome.mistakes.join(u"; "_s);
        if (!outcome.name.isEmpty())
            line += u"  ["_s + outcome.name + u"]"_s;
        tally.wrongLines.append(line);
    }
}

// The last recorded run of another label, else the last one.
std::optional<Past> earlierRun(const QList<Past> &runs, const QString &label)
{
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (run->label != label)
            return *run;
    }
    return runs.isEmpty() ? std::nullopt : std::optional(runs.last());
}

QString groupLine(const QString &group, int right, int total)
{
    return group.leftJustified(26) +
           QString::asprintf(" %3d of %3d  %3.0f%%", right, total, double(right) / std::max(total, 1) * 100);
}

QStringList report(const Tally &tally, const QString &label, const std::optional<Past> &earlier)
{
    QStringList lines{u"Scoreboard: "_s + label};
    int right = 0;
    int total = 0;
    for (const QString &group : tally.groups) {
        const int groupTotal = tally.total.value(group);
        QString line = groupLine(group, tally.right.value(group), groupTotal) +
                       QString::asprintf("  %5.1f s a file", tally.seconds.value(group) / std::max(groupTotal, 1));
        if (earlier && earlier->groups.contains(group)) {
            const QList<int> was = earlier->groups.value(group);
            line += u"   (was "_s + QString::number(was.value(0)) + u" of "_s + QString::number(was.value(1)) +
                    u" in “"_s + earlier->label + u"”)"_s;
        }
        lines.append(line);
        right += tally.right.value(group);
        total += groupTotal;
    }
    lines.append(groupLine(u"Everything"_s, right, total));
    lines.append(
        u"“Not sure” on %1 files, %2 of them wrong; sure but wrong on %3."_s.arg(tally.unsureRight + tally.unsureWrong)
            .arg(tally.unsureWrong)
            .arg(tally.sureWrong));
    if (tally.pictures > 0) {
        QString line = u"Named by their heading alone: %1 of %2 pictures renamed or kept"_s
                           .arg(tally.headingLines.size() + tally.sealedHeadings)
                           .arg(tally.pictures);
        if (tally.sealedHeadings > 0)
            line += u" (%1 of them sealed)"_s.arg(tally.sealedHeadings);
        lines.append(line + u'.');
    }
    const auto section = [&](const QString &heading, const QStringList &entries) {
        if (!entries.isEmpty())
            lines << QString() << heading << entries;
    };
    section(u"Wrong:"_s, tally.wrongLines);
    if (tally.sealedWrong > 0)
        lines << QString() << u"Sealed groups: %1 wrong (not shown, never tuned on)."_s.arg(tally.sealedWrong);
    section(u"“Not sure” (✓ right, ✗ wrong):"_s, tally.unsureLines);
    section(u"Named by their heading alone:"_s, tally.headingLines);
    return lines;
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

    Tally tally;
    qsizetype done = 0;
    for (const Truth &entry : entries) {
        if (!tally.groups.contains(entry.group))
            tally.groups.append(entry.group);
        const FileUrl file = FileUrl::fromPath(folder.path() + u'/' + entry.file);
        const auto start = BootClock::now();
        Outcome outcome;
        if (entry.copyOf) {
            outcome = copyCheck(file, *entry.copyOf, copies);
        } else {
            const Proposal proposal = co_await engine.proposal(file, file.parent());
            outcome = {mistakes(proposal, entry), proposal.newName};
            countAnswer(tally, entry, proposal, outcome.mistakes.isEmpty());
        }
        countOutcome(tally, entry, outcome, EvaluationText::secondsSince(start));
        if (progress)
            progress(++done, entries.size());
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
