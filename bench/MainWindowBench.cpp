// The main window's first frame: from asking for the window (made, shown, drawn by the real Qt Quick, software
// renderer, offscreen) to its first frame on screen, with 10,000 history entries beside an empty history in the same
// process. The target is 400 ms.
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Shell/SceneWindows.h"

#include "Support/HistoryEntries.h"

#include "QuickBench.h"

#include <QQuickWindow>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Milliseconds from asking for the window to its first frame.
double untilFirstFrame(SceneWindows &windows)
{
    QElapsedTimer timer;
    timer.start();
    QQuickWindow &window = windows.main();
    bool swapped = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    window.show();
    while (!swapped)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return double(timer.nsecsElapsed()) / 1e6;
}

void firstFrame(benchmark::State &state)
{
    const int count = int(state.range(0));
    AppModel model(AppModel::Services::test(QDir(bench::home().path()).filePath(u"profile-%1"_s.arg(count))));
    model.historyKeeping().setHistory(test::makeEntries(count));
    for (auto _ : state) {
        state.PauseTiming();
        auto windows = std::make_unique<SceneWindows>(model, bench::engine(), AppCommands::Services{});
        state.ResumeTiming();
        state.SetIterationTime(untilFirstFrame(*windows) / 1000);
        state.PauseTiming();
        windows.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = count;
    state.counters["targetMilliseconds"] = 400;
}

// The baseline is the same window over an empty history.
BENCHMARK(firstFrame)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return bench::quickBenchMain(argc, argv);
}
