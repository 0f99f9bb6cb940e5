// The home page: its first frame offscreen over 100,000 history entries, 20 watched folders and 2,000 waiting
// proposals (target 300 ms), and one redraw's model work, the two digests, the suggestions, what came in and the last
// days (target 16 ms). Each prints its figure beside its target.
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/NeedsYou.h"
#include "Model/WatchedFolders.h"
#include "Screens/Home/OverviewModel.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include "Support/HistoryEntries.h"

#include "QuickBench.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The busy user's model: two years of sorting, a file every ten minutes (a thousand a week), and 20 folders with 100
// proposals waiting in each.
std::unique_ptr<AppModel> busyModel()
{
    auto model =
        std::make_unique<AppModel>(AppModel::Services::test(QDir(bench::home().path()).filePath(u"profile"_s)));
    QList<HistoryEntry> history = test::makeEntries(100000);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto kinds = FileCategory::allCases();
    for (qsizetype n = 0; n < history.size(); ++n) {
        // Oldest first, up to now, of every kind in turn.
        history[n].date = now.addSecs(-600 * (history.size() - n));
        history[n].category = kinds[n % kinds.size()];
    }
    model->historyKeeping().setHistory(history);
    QList<FileUrl> folders;
    QHash<FileUrl, FolderState> states;
    for (int index = 0; index < 20; ++index) {
        const FileUrl folder = FileUrl::fromPath(QDir(bench::home().path()).filePath(u"Folder %1"_s.arg(index)));
        folders.append(folder);
        FolderState state;
        for (int file = 0; file < 100; ++file)
            state.proposals.append(Proposal(folder.appending(u"scan %1.pdf"_s.arg(file)), u"Bill %1.pdf"_s.arg(file),
                                            std::nullopt, FileCategory::invoice, QString(),
                                            Proposal::Source::basicRules, std::nullopt));
        states.insert(folder, state);
    }
    model->watchedFolders().setFolders(folders);
    model->folderPages().setStates(states);
    return model;
}

OverviewModel::Services quiet()
{
    // No file is read for its origins: the tally runs on the pool after the first frame anyway.
    return {.origins = [](const FileUrl &) { return QStringList(); }};
}

void firstFrame(benchmark::State &state)
{
    const auto model = busyModel();
    QQmlComponent component(&bench::engine());
    component.setData("import Pellam.Screens.Home\nOverviewView { width: 1180; height: 900 }",
                      QUrl(u"qrc:/overview-bench.qml"_s));
    for (auto _ : state) {
        OverviewModel page(ScreenParts::overview(*model), quiet());
        QQuickWindow window;
        window.resize(1180, 900);
        std::unique_ptr<QQuickItem> item;
        QElapsedTimer timer;
        timer.start();
        bool swapped = false;
        QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
        item.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"view"_s, QVariant::fromValue<QObject *>(&page)}})));
        item->setParentItem(window.contentItem());
        window.show();
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        item.reset();
        state.ResumeTiming();
    }
    state.counters["targetMilliseconds"] = 300;
}

// What a redraw after a change of the history makes again: the two digests, the suggestions, what came in and the
// last days.
void redrawModelWork(benchmark::State &state)
{
    const auto model = busyModel();
    const QList<HistoryEntry> &history = model->historyKeeping().history();
    const Reminders::Calendar calendar = Reminders::Calendar::user();
    for (auto _ : state) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const Digest week = Digest::of(history, 7, now, calendar);
        benchmark::DoNotOptimize(Digest::of(history, 14, now, calendar));
        benchmark::DoNotOptimize(model->needsYou().nudges({}));
        benchmark::DoNotOptimize(SideCards::shares(week));
        benchmark::DoNotOptimize(SideCards::days(history, calendar));
    }
    state.counters["targetMilliseconds"] = 16;
}

BENCHMARK(firstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(redrawModelWork)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    return bench::quickBenchMain(argc, argv);
}
