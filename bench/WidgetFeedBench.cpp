// One tick of the widget summary over 10,000 history entries, 400 of them with key details in the cache, beside a
// plain counting pass over the same history; the target is 5 ms of main-thread time per tick.
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/WidgetFeed.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int entryCount = 10'000;
constexpr int detailCount = 400;
constexpr double targetMilliseconds = 5;

const QDateTime now = QDateTime::fromString(u"2024-03-06T12:00:00Z"_s, Qt::ISODate);
const Reminders::Calendar calendar{.zone = QTimeZone("Europe/Berlin"), .locale = u"en_GB"_s};

// A model over a test profile whose history runs back a minute per entry, the newest papers with bills and renewals.
struct Setting
{
    QTemporaryDir folder;
    AppModel model{AppModel::Services::test(folder.path())};

    Setting()
    {
        QList<HistoryEntry> history;
        QHash<FileUrl, KeyDetails> details;
        for (int n = 0; n < entryCount; ++n) {
            const QString name = u"paper %1.pdf"_s.arg(n);
            history.append(HistoryEntry{.id = QUuid::createUuid(),
                                        .batch = QUuid::createUuid(),
                                        .date = now.addSecs(-60 * (entryCount - n)),
                                        .from = FileUrl::fromPath(u"/home/ann/Downloads/"_s + name),
                                        .to = FileUrl::fromPath(u"/home/ann/Documents/"_s + name),
                                        .undone = n % 50 == 0});
            if (n >= entryCount - detailCount) {
                KeyDetails found{.vendor = u"Vendor %1"_s.arg(n % 37), .amount = u"$%1.00"_s.arg(n)};
                if (n % 2)
                    found.due = now.addDays(n % 90 - 20);
                else
                    found.expires = now.addDays(n % 400);
                details.insert(history.last().to, found);
            }
        }
        model.historyKeeping().setHistory(history);
        model.widgetFeed().setDetailCache(details);
        model.widgetFeed().updateWidgets(now, calendar);
    }
};

Setting &setting()
{
    static Setting made;
    return made;
}

void updateWidgets(benchmark::State &state)
{
    AppModel &model = setting().model;
    for (auto _ : state)
        model.widgetFeed().updateWidgets(now, calendar);
    state.counters["targetMilliseconds"] = targetMilliseconds;
}

void countingPass(benchmark::State &state)
{
    const QList<HistoryEntry> &history = setting().model.historyKeeping().history();
    const qint64 weekStart = calendar.weekStart(now).toMSecsSinceEpoch();
    for (auto _ : state) {
        qint64 week = 0;
        for (const HistoryEntry &entry : history)
            week += !entry.undone && entry.date.toMSecsSinceEpoch() >= weekStart;
        benchmark::DoNotOptimize(week);
    }
}

} // namespace

BENCHMARK(updateWidgets)->Unit(benchmark::kMillisecond);
BENCHMARK(countingPass)->Unit(benchmark::kMillisecond);
