// The tray panel: one render (every count and list worked out again, then the whole frame drawn by the real Qt
// Quick, software renderer, offscreen) with 10,000 history entries, beside the same panel over an empty history.
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Screens/Panel/MenuBarPanel.h"
#include "Shell/PanelWindow.h"

#include "Support/HistoryEntries.h"

#include "QuickBench.h"

#include <QQuickWindow>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int renders = 200;

void renderPanel(benchmark::State &state)
{
    const int count = int(state.range(0));
    AppModel model(AppModel::Services::test(QDir(bench::home().path()).filePath(u"profile-%1"_s.arg(count))));
    model.historyKeeping().setHistory(test::makeEntries(count));
    MenuBarPanel panel(PanelWindow::panelParts(model), {});
    PanelWindow window(panel, bench::engine());
    window.environment()->setAnimationsOff(true);
    window.open(QRect());
    window.window()->grabWindow();

    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int render = 0; render < renders; ++render) {
            // The look flips each time, so that the whole panel is drawn again, not just what changed.
            times.push_back(bench::timedFrame(*window.window(), [&] {
                window.environment()->setAppearance(render % 2 ? u"dark"_s : u"light"_s);
                panel.refresh();
            }));
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["p95_ms"] = times.at(size_t(double(times.size()) * 0.95));
    state.counters["median_ms"] = times.at(times.size() / 2);
    state.counters["entries"] = count;
}

// The baseline is the same panel over an empty history.
BENCHMARK(renderPanel)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return bench::quickBenchMain(argc, argv);
}
