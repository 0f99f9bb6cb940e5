// The home page's suggestions at one redraw over a large library: 100,000 history entries whose newest 2,000 papers
// have key details dated over two years, 20 watched folders holding 2,000 waiting files, 300 clean-up items and a rule
// suggestion; the list is built twice (the page's, with the rule, and the badge's recount) and the badge's key once.
// The whole redraw's model work must stay under 16 ms; this is the suggestions' share, targeted at a quarter of it.
#include "Model/Nudges.h"

#include "Spread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimeZone>

#include <cstdio>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int entryCount = 100'000;
constexpr int papers = 2'000;
constexpr int folderCount = 20;
constexpr int waiting = 2'000;
constexpr int rounds = 101;
constexpr double targetMilliseconds = 4;

Nudges::Inputs library(const QDateTime &now)
{
    Nudges::Inputs inputs;
    inputs.now = now;
    inputs.calendar = {.zone = QTimeZone("Europe/Berlin"), .locale = u"en_US"_s};
    inputs.history.reserve(entryCount);
    for (int n = 0; n < entryCount; ++n) {
        const QString name = u"paper %1.pdf"_s.arg(n);
        inputs.history.append(HistoryEntry{.id = QUuid::createUuid(),
                                           .date = now.addSecs(-480LL * (entryCount - n)),
                                           .from = FileUrl::fromPath(u"/home/ann/Downloads/"_s + name),
                                           .to = FileUrl::fromPath(u"/home/ann/Documents/Bills/"_s + name),
                                           .undone = n % 97 == 0,
                                           .category = FileCategory::invoice});
    }
    for (int n = entryCount - papers; n < entryCount; ++n) {
        KeyDetails details;
        details.vendor = u"Vendor %1"_s.arg(n % 40);
        details.amount = u"€%1.00"_s.arg(n % 300);
        // Dates over two years around today, so that a few dozen papers fall in their windows.
        details.due = now.addDays(n * 37 % 730 - 365);
        details.expires = now.addDays(n * 53 % 730 - 365);
        inputs.details.insert(inputs.history.at(n).to, details);
    }
    for (int n = 0; n < folderCount; ++n)
        inputs.folders.append(
            {FileUrl::fromPath(u"/home/ann/Folder %1"_s.arg(n)), u"Folder %1"_s.arg(n), waiting / folderCount});
    inputs.pendingCount = waiting;
    for (int n = 0; n < 300; ++n)
        inputs.cleanupSizes.append(1'000'000LL * n);
    inputs.similarSets = 12;
    inputs.useModel = true;
    inputs.status = AppleIntelligence::Status::notEnabled;
    return inputs;
}

double redraw(const Nudges::Inputs &inputs, const QList<RuleSuggestion> &rules)
{
    QElapsedTimer timer;
    timer.start();
    const QList<Nudge> page = Nudges::list(inputs, rules);
    const QList<Nudge> badge = Nudges::list(inputs, {});
    const QList<int> key = Nudges::badgeKey(inputs);
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    if (page.size() != badge.size() + 1 || key.size() != 8)
        qFatal("the page and the badge disagree");
    return elapsed;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QDateTime now(QDate(2026, 6, 10), QTime(15, 0), QTimeZone("Europe/Berlin"));
    const Nudges::Inputs inputs = library(now);
    const QList<RuleSuggestion> rules = {
        {Rule(u"Keep the names of screenshots"_s, {FileCategory::screenshot}, {}, {}, {}, Rule::Action::keepName, {}),
         u"You kept the old name of 3 screenshots."_s}};
    redraw(inputs, rules); // the formatters and the text table are made on first use
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round)
        times.push_back(redraw(inputs, rules));
    const Spread spread = spreadOf(times);
    std::printf("%d entries, %d papers with details, %d folders with %d waiting files; %d rounds after a warm-up\n",
                entryCount, papers, folderCount, waiting, rounds);
    std::printf("page list + badge list + badge key  min %6.2f ms  median %6.2f ms  max %6.2f ms  "
                "(target: median < %.0f ms: %s)\n",
                spread.min, spread.median, spread.max, targetMilliseconds,
                spread.median < targetMilliseconds ? "met" : "MISSED");
    return 0;
}
