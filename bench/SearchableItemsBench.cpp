// The searchable items over 100,000 indexed files, 2,000 waiting proposals and 10,000 history entries, as the search
// gets them (the index's items shared, the changed ones beside), beside a plain copy of the same index items; the
// target is 30 ms and within 3 times the copy.
#include "Model/SearchableItems.h"

#include "Spread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>

#include <cstdio>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int itemCount = 100'000;
constexpr int proposalCount = 2'000;
constexpr int entryCount = 10'000;
constexpr int rounds = 41;
constexpr double targetMilliseconds = 30;
constexpr double targetRatio = 3;

QString pathOf(int n)
{
    return u"/home/ann/Documents/Folder %1/paper %2.pdf"_s.arg(n % 300).arg(n);
}

// Items as the index keeps them: a summary, labels, a piece of text and a sentence vector each.
QList<SearchItem> indexItems(const QDateTime &now)
{
    QList<SearchItem> items;
    items.reserve(itemCount);
    const QString text =
        u"Invoice number 4711 for the delivery of office supplies, due within thirty days. "_s.repeated(3);
    for (int n = 0; n < itemCount; ++n)
        items.append(SearchItem{.id = FileUrl::fromPath(pathOf(n)),
                                .summary = u"Paper %1"_s.arg(n),
                                .category = FileCategory::allCases()[n % FileCategory::count],
                                .date = now.addSecs(-60LL * n),
                                .folder = u"Folder %1"_s.arg(n % 300),
                                .labels = {u"document"_s, u"text"_s},
                                .text = text,
                                .modified = now.addSecs(-60LL * n),
                                .size = 1000 + n,
                                .vector = QList<float>(64, 0.5F)});
    return items;
}

// Sorted files of the index, newer summaries for a tenth of them, a few undone.
QList<HistoryEntry> history(const QDateTime &now)
{
    QList<HistoryEntry> entries;
    entries.reserve(entryCount);
    for (int n = 0; n < entryCount; ++n)
        entries.append(HistoryEntry{.id = QUuid::createUuid(),
                                    .batch = QUuid(),
                                    .date = now.addSecs(-600LL * (entryCount - n)),
                                    .from = FileUrl::fromPath(u"/home/ann/Downloads/paper %1.pdf"_s.arg(n * 7)),
                                    .to = FileUrl::fromPath(pathOf(n * 7)),
                                    .undone = n % 50 == 0,
                                    .summary = n % 10 == 0 ? u"Sorted paper %1"_s.arg(n) : u"Paper %1"_s.arg(n * 7),
                                    .category = FileCategory::invoice});
    return entries;
}

// Waiting files, not indexed yet, in the downloads folder.
QList<Proposal> waiting()
{
    QList<Proposal> proposals;
    proposals.reserve(proposalCount);
    for (int n = 0; n < proposalCount; ++n)
        proposals.append(Proposal(FileUrl::fromPath(u"/home/ann/Downloads/new %1.pdf"_s.arg(n)),
                                  u"Invoice %1.pdf"_s.arg(n), std::nullopt, FileCategory::invoice,
                                  u"Invoice %1"_s.arg(n), Proposal::Source::basicRules, std::nullopt));
    return proposals;
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto index = IndexSnapshot::of(indexItems(now));
    const QList<HistoryEntry> entries = history(now);
    const QList<Proposal> proposals = waiting();
    // The clock of a file's arrival is the file system's; here every file arrived an hour ago.
    const SearchableItems::DateOf added = [&now](const FileUrl &) { return std::optional(now.addSecs(-3600)); };

    std::vector<double> mergeTimes;
    std::vector<double> copyTimes;
    qsizetype seen = 0;
    // Rounds alternate, so that a load on the machine weighs on both alike; the first of each is a warm-up.
    for (int round = 0; round <= rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const SearchItemList items = SearchableItems::of(*index, entries, proposals, added, now);
        const double merge = milliseconds(timer);
        timer.restart();
        const QList<SearchItem> copy(index->items.cbegin(), index->items.cend());
        const double plain = milliseconds(timer);
        seen += items.size() + copy.size();
        if (round == 0)
            continue;
        mergeTimes.push_back(merge);
        copyTimes.push_back(plain);
    }
    if (seen != (rounds + 1) * qsizetype(2 * itemCount + proposalCount))
        qFatal("the lists have the wrong length");
    const Spread merge = spreadOf(mergeTimes);
    const Spread copy = spreadOf(copyTimes);
    const double ratio = merge.median / copy.median;
    std::printf("%d index items, %d waiting proposals, %d history entries; %d rounds each after a warm-up\n", itemCount,
                proposalCount, entryCount, rounds);
    std::printf("searchable items  min %6.2f ms  median %6.2f ms  max %6.2f ms  (target: median < %.0f ms: %s)\n",
                merge.min, merge.median, merge.max, targetMilliseconds,
                merge.median < targetMilliseconds ? "met" : "MISSED");
    std::printf("plain copy        min %6.2f ms  median %6.2f ms  max %6.2f ms\n", copy.min, copy.median, copy.max);
    std::printf("ratio %.2f (target: within %.0f×: %s)\n", ratio, targetRatio, ratio <= targetRatio ? "met" : "MISSED");
    return 0;
}
