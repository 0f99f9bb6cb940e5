// The File Map over 5,000 history entries and 20 watched folders: the rows made and the page's first frame (target
// under 200 ms), one keystroke of the search re-filtering the table to its next frame (target under 16 ms at the
// 95th percentile), and frames while the table scrolls (target 60 a second). The rows made alone are the baseline.
// Run under `xvfb-run` with QT_QPA_PLATFORM=xcb (offscreen otherwise).
#include "Model/AppModel.h"
#include "Model/FileMap.h"
#include "Model/HistoryKeeping.h"
#include "Model/WatchedFolders.h"
#include "Screens/FileMap/FileMapPage.h"
#include "Shell/ScreenParts.h"

#include "QuickBench.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <memory>

// A QML module linked in statically registers itself only when something refers to its plugin;
// without this line the `import Pellam` in `Desk::open` would find no module.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString root = u"/home/you/"_s;

// The names must match those `history()` builds with `n % 20`, so that each entry lies in one of
// these folders.
QList<FileUrl> watched()
{
    QList<FileUrl> folders;
    for (int n = 0; n < 20; ++n)
        folders.append(FileUrl::fromPath(root + u"Folder %1"_s.arg(n)));
    return folders;
}

// 5,000 changes a minute apart across the watched folders, oldest first, every ninth put back.
QList<HistoryEntry> history()
{
    QList<HistoryEntry> entries;
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-60 * 5000);
    for (int n = 0; n < 5000; ++n) {
        // The folder repeats every 20 entries and the year every 25, so the pairs repeat every
        // 100: entry 45 lies in Folder 5 under 2020 and, as 45 is a multiple of 9, is undone. Each
        // folder meets five different years.
        const QString folder = root + u"Folder %1"_s.arg(n % 20);
        entries.append({.id = QUuid::createUuid(),
                        .batch = QUuid::createUuid(),
                        .date = start.addSecs(60 * n),
                        .from = FileUrl::fromPath(folder + u"/Scan %1.pdf"_s.arg(n)),
                        .to = FileUrl::fromPath(folder + u"/Invoices/%1/Invoice %2.pdf"_s.arg(2000 + n % 25).arg(n)),
                        .undone = n % 9 == 0,
                        .category = FileCategory::invoice});
    }
    return entries;
}

// What a round needs: the model and window last for the whole benchmark, the page and its view
// from `open()` to `close()`. The order of the members matters: they are destroyed from the last
// to the first, so the view goes before the page it shows, and both before the window and the
// model.
struct Desk
{
    Desk()
    {
        model.watchedFolders().setFolders(watched());
        model.historyKeeping().setHistory(history());
        window.resize(1100, 800);
        window.show();
    }

    // The rows made afresh and the page drawn to its first frame.
    double open()
    {
        // Everything in the lambda counts towards the time given back, in milliseconds. The desk
        // must be closed beforehand: assigning `page` while an old view still stood would destroy
        // the page under it.
        return bench::timedFrame(window, [&] {
            model.fileMap().forget();
            FileMapPage::Parts parts = ScreenParts::fileMap(model);
            // Reading papers is not the page's first frame.
            parts.details = [](FileUrl) -> QCoro::Task<KeyDetails> { co_return KeyDetails{}; };
            page = std::make_unique<FileMapPage>(std::move(parts), FileMapPage::Services{});
            QQmlComponent component(&bench::engine());
            component.setData("import Pellam\nFileMapView {}", QUrl(u"qrc:/file-map-bench.qml"_s));
            // The page is handed over as an initial property, so it is already set when the view's
            // bindings are first evaluated. The view holds a plain pointer; `page` keeps the
            // ownership.
            view.reset(qobject_cast<QQuickItem *>(
                component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(page.get())}})));
            // This sets only the visual parent, which the view needs to be drawn in the window;
            // `view` still owns the item.
            view->setParentItem(window.contentItem());
            view->setSize(window.size());
        });
    }
    // The view goes first because it points at the page.
    void close()
    {
        view.reset();
        page.reset();
    }
    // Found by its objectName, at any depth below the view. Call it only while the desk is open,
    // since `view` is null otherwise.
    QQuickItem *table() const { return view->findChild<QQuickItem *>(u"table"_s); }

    AppModel model{AppModel::Services::test(QDir(bench::home().path()).filePath(u"profile"_s))};
    QQuickWindow window;
    std::unique_ptr<FileMapPage> page;
    std::unique_ptr<QQuickItem> view;
};

// Takes a copy, so sorting leaves the caller's order alone. The index is rounded down: 50 times
// give 47.5, so index 47, the 48th smallest. The empty case is tested first because `size() - 1`
// would wrap around to a huge index.
double percentile95(std::vector<double> times)
{
    std::ranges::sort(times);
    return times.empty() ? 0 : times[std::min(times.size() - 1, size_t(double(times.size()) * 0.95))];
}

void rowsAlone(benchmark::State &state)
{
    const QList<HistoryEntry> entries = history();
    const QList<FileUrl> folders = watched();
    for (auto _ : state)
        benchmark::DoNotOptimize(FileMap::makeFileMap(entries, folders).size());
    state.SetLabel("baseline: the rows alone");
}

void firstFrame(benchmark::State &state)
{
    Desk desk;
    // The QML is compiled once per process.
    desk.open();
    desk.close();
    for (auto _ : state) {
        // `open()` gives milliseconds, and the benchmark library wants seconds.
        state.SetIterationTime(desk.open() / 1000);
        // The reported time is the one set by hand; the pause keeps the closing out of the CPU
        // time shown beside it.
        state.PauseTiming();
        desk.close();
        state.ResumeTiming();
    }
    state.SetLabel("5,000 entries, 20 folders; target under 200 ms");
    state.counters["targetMilliseconds"] = 200;
}

void keystroke(benchmark::State &state)
{
    Desk desk;
    desk.open();
    const QString typed = u"invoice 12"_s;
    std::vector<double> times;
    for (auto _ : state) {
        double spent = 0;
        for (qsizetype length = 1; length <= typed.size(); ++length)
            spent += bench::timedFrame(desk.window, [&] { desk.page->setSearch(typed.left(length)); });
        // Deleting goes down to the empty search, so the next round starts from the unfiltered
        // table again.
        for (qsizetype length = typed.size() - 1; length >= 0; --length) {
            const double one = bench::timedFrame(desk.window, [&] { desk.page->setSearch(typed.left(length)); });
            times.push_back(one);
            spent += one;
        }
        // The mean of one search change: ten characters typed and ten deleted make 20 frames a
        // round.
        state.SetIterationTime(spent / 1000 / double(2 * typed.size()));
    }
    state.counters["p95Milliseconds"] = percentile95(times);
    state.counters["targetMilliseconds"] = 16;
    state.SetLabel("one keystroke to the next frame; target p95 under 16 ms");
}

void scrolling(benchmark::State &state)
{
    Desk desk;
    desk.open();
    QQuickItem *table = desk.table();
    int frames = 0;
    double spent = 0;
    for (auto _ : state) {
        for (int step = 0; step < 60; ++step) {
            // Each step moves the table 40 pixels and waits for its frame, so a round of 60 steps
            // covers 2,400 pixels.
            spent += bench::timedFrame(
                desk.window, [&] { table->setProperty("contentY", table->property("contentY").toReal() + 40); });
            ++frames;
        }
        // Back to the top for the next round, outside the timed frames, so the jump isn't in
        // `spent`.
        table->setProperty("contentY", 0);
    }
    // Only time spent in the timed frames counts: 300 frames in 3,000 ms would give 100 a second.
    state.counters["framesPerSecond"] = spent > 0 ? frames / (spent / 1000) : 0;
    state.counters["target"] = 60;
    state.SetLabel("frames a second while the table scrolls; target 60");
}

BENCHMARK(rowsAlone)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(firstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(keystroke)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(scrolling)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Set before any window exists, because Qt Quick reads it once when it picks its render loop.
    // The basic loop draws on the main thread.
    qputenv("QSG_RENDER_LOOP", "basic");
    return bench::quickBenchMain(argc, argv);
}
