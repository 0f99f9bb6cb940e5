// One housekeeping pass on the main thread over 5,000 history entries (the newest 600 sorted files on disk, so the
// check for the user's own moves has its full share), beside the widget summary alone, the largest part of a pass,
// over the same model; the target is 5 ms per pass.
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"
#include "Model/WidgetFeed.h"

#include "Platform/FileIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int entryCount = 5'000;
constexpr int filesOnDisk = 600;
constexpr double targetMilliseconds = 5;

// A model over a test profile with auto-sort on (not due), whose history runs back a minute per entry.
struct Setting
{
    QTemporaryDir folder;
    AppModel model{AppModel::Services::test(folder.path())};

    Setting()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QString sorted = folder.filePath(u"W/Finance"_s);
        QDir().mkpath(sorted);
        QList<HistoryEntry> history;
        for (int n = 0; n < entryCount; ++n) {
            const QString name = u"paper %1.pdf"_s.arg(n);
            HistoryEntry entry{.id = QUuid::createUuid(),
                               .batch = QUuid::createUuid(),
                               .date = now.addSecs(-60 * (entryCount - n)),
                               .from = FileUrl::fromPath(folder.filePath(u"W/"_s + name)),
                               .to = FileUrl::fromPath(sorted + u'/' + name),
                               .category = FileCategory::invoice};
            if (n >= entryCount - filesOnDisk) {
                QFile file(entry.to.path());
                file.open(QIODevice::WriteOnly);
                file.write("paper");
                file.close();
                const auto identity = FileIdentity::of(entry.to);
                entry.fileID = identity->inode;
                entry.device = qint32(identity->device);
                entry.size = identity->size;
            }
            history.append(entry);
        }
        model.watchedFolders().setFolders({FileUrl::fromPath(folder.filePath(u"W"_s))});
        model.historyKeeping().setHistory(history);
        PellamSettings settings = model.preferences().settings();
        settings.automatic = true;
        settings.timing = PellamSettings::Timing::hourly;
        model.preferences().setSettings(settings);
        model.historyKeeping().housekeep();
    }
};

Setting &setting()
{
    static Setting made;
    return made;
}

// The checks for moved files run on the pool and hand back through the event loop, outside the timing.
void settle(benchmark::State &state)
{
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

void housekeepingPass(benchmark::State &state)
{
    AppModel &model = setting().model;
    for (auto _ : state) {
        model.historyKeeping().housekeep();
        settle(state);
    }
    state.counters["targetMilliseconds"] = targetMilliseconds;
}

void widgetSummaryAlone(benchmark::State &state)
{
    AppModel &model = setting().model;
    for (auto _ : state) {
        model.widgetFeed().updateWidgets();
        settle(state);
    }
}

} // namespace

BENCHMARK(housekeepingPass)->Unit(benchmark::kMillisecond);
BENCHMARK(widgetSummaryAlone)->Unit(benchmark::kMillisecond);
