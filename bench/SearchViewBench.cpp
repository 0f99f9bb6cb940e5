// The search results page: the first frame of 500 hits, and the frames per second while a changed result list
// animates row by row (rows leaving, coming and moving, each after its delay). Offscreen, software renderer. Targets:
// a first frame under 100 ms; 60 frames a second while the rows move.
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Screens/Main/MainViewModel.h"
#include "Screens/Search/SearchViewModel.h"
#include "Shell/ScreenParts.h"

#include "QuickBench.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

QList<SearchHit> hits(int count, int from = 0)
{
    QList<SearchHit> made;
    for (int n = from; n < from + count; ++n)
        made.append(
            SearchHit{.item = SearchItem{.id = FileUrl::fromPath(u"/home/ann/Bills/Electricity Bill %1.pdf"_s.arg(n)),
                                         .summary = u"A bill from the power company for the flat"_s,
                                         .category = FileCategory::invoice},
                      .reasons = {u"Close in meaning"_s, u"Named in it"_s}});
    return made;
}

struct Results
{
    Results()
    {
        SearchViewModel::Services services;
        services.folderApplication = [] { return u"org.kde.dolphin.desktop"_s; };
        page = std::make_unique<SearchViewModel>(ScreenParts::search(model), services);
        page->showFixed({.question = u"electricity bill"_s, .hits = hits(500)});
        window.resize(1000, 760);
        window.show();
    }

    // The page made over the model, until its first frame.
    double open(bool still)
    {
        return bench::timedFrame(window, [&] {
            QQmlComponent component(&bench::engine());
            component.setData("import Pellam.Screens.Search\nSearchView {}", QUrl(u"qrc:/search-view-bench.qml"_s));
            shown.reset(qobject_cast<QQuickItem *>(
                component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(page.get())}})));
            qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(shown.get(), true))
                ->setAnimationsOff(still);
            shown->setParentItem(window.contentItem());
            shown->setSize(window.size());
        });
    }
    void close() { shown.reset(); }

    AppModel model{AppModel::Services::test(QDir(bench::home().path()).filePath(u"profile"_s))};
    std::unique_ptr<SearchViewModel> page;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> shown;
};

void firstFrame(benchmark::State &state)
{
    Results results;
    // The page's QML is compiled once per process, before the first page opens: not part of a page's frame.
    results.open(true);
    results.close();
    for (auto _ : state) {
        state.SetIterationTime(results.open(true) / 1000);
        state.PauseTiming();
        results.close();
        state.ResumeTiming();
    }
    state.counters["hits"] = 500;
    state.counters["targetMilliseconds"] = 100;
}

// Frames a second from the change of the result list until the rows are still (no frame for 250 ms).
double animating(Results &results, const QList<SearchHit> &next)
{
    QList<qint64> frames;
    QElapsedTimer clock;
    clock.start();
    const auto connection =
        QObject::connect(&results.window, &QQuickWindow::frameSwapped, [&] { frames.append(clock.nsecsElapsed()); });
    results.page->showFixed({.question = u"electricity bill"_s, .hits = next});
    results.window.update();
    while (clock.elapsed() < 3000 && (frames.isEmpty() || clock.nsecsElapsed() - frames.last() < 250'000'000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(connection);
    if (frames.size() < 2)
        return 0;
    return double(frames.size() - 1) / (double(frames.last() - frames.first()) / 1e9);
}

void changedList(benchmark::State &state)
{
    Results results;
    results.open(false);
    QCoreApplication::processEvents();
    // Every other change: ten rows leave from the top, ten come at the end, and the rest move up.
    const QList<SearchHit> lists[] = {hits(500, 10), hits(500)};
    int turn = 0;
    QList<double> rates;
    for (auto _ : state) {
        const double rate = animating(results, lists[turn++ % 2]);
        rates.append(rate);
        state.SetIterationTime(1.0 / std::max(rate, 1.0));
    }
    std::sort(rates.begin(), rates.end());
    state.counters["framesPerSecondMin"] = rates.front();
    state.counters["framesPerSecondMedian"] = rates[rates.size() / 2];
    state.counters["framesPerSecondMax"] = rates.back();
    state.counters["targetFramesPerSecond"] = 60;
}

BENCHMARK(firstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(changedList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QSG_RENDER_LOOP", "basic");
    return bench::quickBenchMain(argc, argv);
}
