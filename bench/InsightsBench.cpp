// The insights engine over 10,000 and 100,000 generated files with key details, beside a plain pass that only groups
// the same files by category, in one run: min, median and max of several rounds of each. The targets: 10,000 files
// under 25 ms, 100,000 under 250 ms.
#include "Insights/Insights.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <vector>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The engine is handed this same fixed moment as its clock and the generated dates are counted
// from it, so a run on another day measures the same input.
const QDateTime now(QDate(2025, 3, 15), QTime(10, 0), Qt::UTC);
// An odd count, so the median is a time that was really measured: the fifth of nine.
constexpr int rounds = 9;

// Papers, pictures and the rest in the proportions of a busy Downloads folder.
constexpr std::array<FileCategory::Value, 16> kinds{
    FileCategory::invoice,       FileCategory::invoice,     FileCategory::receipt,    FileCategory::receipt,
    FileCategory::bankStatement, FileCategory::taxDocument, FileCategory::idDocument, FileCategory::ticket,
    FileCategory::studyMaterial, FileCategory::document,    FileCategory::photo,      FileCategory::photo,
    FileCategory::screenshot,    FileCategory::video,       FileCategory::installer,  FileCategory::other,
};

bool hasDetails(FileCategory category)
{
    // Leans on the order of the enum: a category added before document counts as one with details
    // unless it is excluded here as resume is.
    return category <= FileCategory::document && category != FileCategory::resume;
}

// Draws from `pick` in a fixed sequence, so an added, dropped or moved draw changes this file and
// those generated after it.
InsightFile generated(int index, std::mt19937 &pick)
{
    // The list must not be empty, since its size is the divisor.
    const auto any = [&pick](const QStringList &list) { return list[int(pick() % list.size())]; };
    // Both ends are included. A negative `from` wraps in the unsigned sum and the cast to int
    // brings it back: from -90 to 730 the span is 821, and a remainder of 0 gives -90.
    const auto number = [&pick](int from, int to) { return int(from + pick() % (to - from + 1)); };
    const FileCategory category = kinds[pick() % kinds.size()];
    // Dated over the last two years and a few months ahead.
    const QDateTime date = now.addSecs(-qint64(number(-90, 730)) * 86'400 + number(0, 86'399));
    // The stem is drawn without regard to the category, so a photo can be called Passport.
    const QString stem =
        any({u"Electricity bill"_s, u"Taxi ₹ 450.50"_s, u"Form 16 FY 2023-24"_s, u"Passport"_s, u"Flight BLR to DEL"_s,
             u"Lecture notes"_s, u"WhatsApp chat"_s, u"CS101 Data Structures notes"_s, u"IMG_%1"_s.arg(index)});
    // The index at the end of the path keeps each URL distinct though stems repeat. Every third
    // index has an empty folder and every seventh a second name; index 21 has both.
    InsightFile file{FileUrl::fromPath(u"/home/u/Downloads/%1 %2.pdf"_s.arg(stem).arg(index)),
                     category,
                     date,
                     number(1'000, 50'000'000),
                     index % 3 == 0 ? QString()
                                    : any({u"Invoices"_s, u"Documents/Tax"_s, u"Photos/2024"_s, u"Photos/Nature"_s,
                                           u"Events/2024-05-18 Wedding"_s, u"Videos/Screen recordings"_s}),
                     std::nullopt,
                     index % 7 == 0 ? std::optional(u"%1 2024-05-02.pdf"_s.arg(stem)) : std::nullopt};
    if (hasDetails(category)) {
        KeyDetails details;
        // Not all tidy names: one has a double space, one is a plain word for a paper and one
        // looks like a paper's number.
        details.vendor = any({u"ACME Studio"_s, u"Airtel"_s, u"Tata Power"_s, u"amazon  retail"_s, u"Invoice"_s,
                              u"INV-2024-000123"_s, u"Northwind Ltd"_s});
        details.number = u"INV-%1"_s.arg(number(1000, 99999));
        // Drawn in hundredths, from 1.00 to 999.99: a draw of 12345 gives 123.45.
        details.value = number(100, 99'999) / 100.0;
        details.currency = any({u"INR"_s, u"INR"_s, u"USD"_s, u"EUR"_s});
        // Built from the two fields set just above, so text and number agree. At most five digits
        // are needed, within the six that `arg` writes by default.
        details.amount = u"%1 %2"_s.arg(*details.currency).arg(*details.value);
        details.date = date;
        // One paper in four has a due date.
        if (number(0, 3) == 0)
            details.due = date.addDays(number(5, 40));
        // The range starts 200 days back, so some documents have already expired.
        if (category == FileCategory::idDocument)
            details.expires = now.addDays(number(-200, 3000));
        file.details = details;
    }
    return file;
}

const QList<InsightFile> &files(qsizetype count)
{
    // Keeps one list per count. The returned reference points into this hash and holds only until
    // a call with a new count inserts another list.
    static QHash<qsizetype, QList<InsightFile>> made;
    if (!made.contains(count)) {
        // Seeded anew for each count, so the 10,000 files are also the first 10,000 of the
        // 100,000.
        std::mt19937 pick(20250315);
        QList<InsightFile> list;
        list.reserve(count);
        for (int index = 0; index < count; ++index)
            list.append(generated(index, pick));
        made.insert(count, list);
    }
    return made[count];
}

// Milliseconds of one run of the engine, as the screen runs it.
double engine(const QList<InsightFile> &input)
{
    // The calendar and the user's own names are made before the timer starts and are not part of
    // the figure.
    const Insights::Calendar calendar(u"Asia/Kolkata"_s);
    const QSet<QString> mine{u"acme studio"_s};
    QElapsedTimer timer;
    timer.start();
    const QList<Insight> cards = Insights::found(input, mine, now, calendar);
    // Read before the check and before the cards are destroyed, so neither is timed.
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    if (cards.isEmpty())
        qFatal("the engine found no cards");
    return elapsed;
}

// The floor: milliseconds of one walk that files every file under its category.
double grouping(const QList<InsightFile> &input)
{
    QElapsedTimer timer;
    timer.start();
    // Files without a category would go under -1. The files are copied into the groups, and that
    // copying is part of the floor.
    QHash<int, QList<InsightFile>> groups;
    for (const InsightFile &file : input)
        groups[file.category ? int(FileCategory::Value(*file.category)) : -1].append(file);
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    if (groups.isEmpty())
        qFatal("nothing was grouped");
    return elapsed;
}

struct Spread
{
    double min, median, max;
};

Spread spreadOf(std::vector<double> times)
{
    // Sorts its own copy, which must hold at least one time.
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], times.back()};
}

void print(const char *what, qsizetype count, const Spread &spread, const char *target)
{
    std::printf("%-18s %7lld files  min %7.1f ms  median %7.1f ms  max %7.1f ms  %s\n", what, (long long)count,
                spread.min, spread.median, spread.max, target);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    std::printf("%d rounds each, after one warm-up round\n", rounds);
    for (const qsizetype count : {qsizetype(10'000), qsizetype(100'000)}) {
        const QList<InsightFile> &input = files(count);
        engine(input); // formatters and expressions are made on first use
        std::vector<double> engineTimes;
        std::vector<double> groupingTimes;
        // Rounds alternate, so that a load on the machine weighs on both alike.
        for (int round = 0; round < rounds; ++round) {
            engineTimes.push_back(engine(input));
            groupingTimes.push_back(grouping(input));
        }
        const Spread found = spreadOf(engineTimes);
        // One millisecond per 400 files: 25 ms for 10,000 and 250 ms for 100,000.
        const double target = double(count) / 400;
        char verdict[64];
        // A median equal to the target counts as missed. The verdict is only printed; the exit
        // code stays 0.
        std::snprintf(verdict, sizeof verdict, "(target: median < %.0f ms: %s)", target,
                      found.median < target ? "met" : "MISSED");
        print("insights engine", count, found, verdict);
        print("group by category", count, spreadOf(groupingTimes), "(the floor)");
    }
    return 0;
}
