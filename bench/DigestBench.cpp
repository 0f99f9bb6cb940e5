// The home page's two digests (this week and the last two weeks, with the week's sentence) over 100,000 history
// entries, beside a plain pass that only filters the same entries into the same two windows; the target is 20 ms for
// both digests and within 3 times the filter pass.
#include "Model/Digest.h"

#include "Spread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimeZone>

#include <cstdio>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int entryCount = 100'000;
constexpr int rounds = 41;
constexpr double targetMilliseconds = 20;
constexpr double targetRatio = 3;

const Reminders::Calendar calendar{.zone = QTimeZone("Europe/Berlin"), .locale = u"en_US"_s};

// A history of a year and a half, an entry every eight minutes, a few of them undone, of every kind in turn.
QList<HistoryEntry> history(const QDateTime &now)
{
    QList<HistoryEntry> entries;
    entries.reserve(entryCount);
    for (int n = 0; n < entryCount; ++n) {
        const QString name = u"paper %1.pdf"_s.arg(n);
        const FileCategory kind = FileCategory::allCases()[n % FileCategory::count];
        entries.append(HistoryEntry{.id = QUuid::createUuid(),
                                    .batch = QUuid(),
                                    .date = now.addSecs(-480LL * (entryCount - n)),
                                    .from = FileUrl::fromPath(u"/home/ann/Downloads/"_s + name),
                                    .to = FileUrl::fromPath(u"/home/ann/Documents/"_s + kind.plural() + u'/' + name),
                                    .undone = n % 97 == 0,
                                    .category = kind});
    }
    return entries;
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double digests(const QList<HistoryEntry> &entries, const QDateTime &now)
{
    QElapsedTimer timer;
    timer.start();
    const Digest week = Digest::of(entries, 7, now, calendar);
    const Digest twoWeeks = Digest::of(entries, 14, now, calendar);
    const QString sentence = week.sentence();
    const double elapsed = milliseconds(timer);
    if (twoWeeks.entries.size() < week.entries.size() || sentence.isEmpty())
        qFatal("the digests disagree");
    return elapsed;
}

// The floor: the two windows' entries copied out, nothing counted.
double filtering(const QList<HistoryEntry> &entries, const QDateTime &now)
{
    QElapsedTimer timer;
    timer.start();
    qsizetype kept = 0;
    for (const int days : {7, 14}) {
        const QDateTime start = calendar.dayOf(now).addDays(1 - days).startOfDay(calendar.zone);
        QList<HistoryEntry> window;
        for (const HistoryEntry &entry : entries)
            if (!entry.undone && entry.date >= start)
                window.append(entry);
        kept += window.size();
    }
    const double elapsed = milliseconds(timer);
    if (kept == 0)
        qFatal("nothing was kept");
    return elapsed;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QDateTime now = QDateTime(QDate(2026, 6, 10), QTime(15, 0), calendar.zone);
    const QList<HistoryEntry> entries = history(now);
    digests(entries, now); // formatters and the text table are made on first use
    std::vector<double> digestTimes;
    std::vector<double> filterTimes;
    // Rounds alternate, so that a load on the machine weighs on both alike.
    for (int round = 0; round < rounds; ++round) {
        digestTimes.push_back(digests(entries, now));
        filterTimes.push_back(filtering(entries, now));
    }
    const Spread digest = spreadOf(digestTimes);
    const Spread filter = spreadOf(filterTimes);
    const double ratio = digest.median / filter.median;
    std::printf("%d entries, %d rounds each, after one warm-up round\n", entryCount, rounds);
    std::printf("7- and 14-day digests  min %6.2f ms  median %6.2f ms  max %6.2f ms  (target: median < %.0f ms: %s)\n",
                digest.min, digest.median, digest.max, targetMilliseconds,
                digest.median < targetMilliseconds ? "met" : "MISSED");
    std::printf("plain filter pass      min %6.2f ms  median %6.2f ms  max %6.2f ms\n", filter.min, filter.median,
                filter.max);
    std::printf("ratio %.2f (target: within %.0f×: %s)\n", ratio, targetRatio, ratio <= targetRatio ? "met" : "MISSED");
    return 0;
}
