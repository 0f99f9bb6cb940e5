// The notch island: hidden without a glow, how often a timer wakes the process in 10 s, beside an empty event loop;
// and one notice opened and closed on the real clock, the frames its shape's animations get (run it under Xvfb for
// a display's pace), beside a window that only asks for frames.
#include "Screens/Island/IslandWindow.h"
#include "Screens/Island/NotchIsland.h"
#include "Shell/DesktopIsland.h"

#include "Model/AppModel.h"

#include "Async/Async.h"

#include "QuickBench.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <vector>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Counts the timer events the process gets.
class TimerCount : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer || event->type() == QEvent::ZeroTimerEvent)
            ++wakes;
        return false;
    }
    int wakes = 0;
};

void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Arg 0: an empty event loop; 1: the hidden island in its window, without a glow.
void hiddenWakes(benchmark::State &state)
{
    std::optional<DesktopIsland> island;
    if (state.range(0) == 1) {
        island.emplace();
        island->window->host(bench::engine(), *island->island);
    }
    TimerCount count;
    for (auto _ : state) {
        QCoreApplication::instance()->installEventFilter(&count);
        runFor(10000);
        QCoreApplication::instance()->removeEventFilter(&count);
    }
    // The run's own ending timer is one.
    state.counters["wakes"] = count.wakes - 1;
}
BENCHMARK(hiddenWakes)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// Arg 0: a window asking for a frame after each frame for 4.5 s; 1: the island opening one notice and closing it.
void openCloseFrames(benchmark::State &state)
{
    AppModel model(AppModel::Services::test(QDir(bench::home().path()).filePath(u"profile-cycle"_s)));
    DesktopIsland island;
    island.island->attach(DesktopIsland::parts(model));
    island.window->host(bench::engine(), *island.island);
    QQuickWindow &window = *island.window->window();
    std::vector<qint64> frames;
    QElapsedTimer clock;
    const auto swapped = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
        frames.push_back(clock.nsecsElapsed());
        if (state.range(0) == 0)
            window.update();
    });
    HistoryEntry entry;
    entry.id = QUuid::createUuid();
    entry.batch = QUuid::createUuid();
    entry.date = QDateTime::currentDateTimeUtc();
    entry.from = FileUrl::fromPath(u"/nowhere/scan.pdf"_s);
    entry.to = FileUrl::fromPath(u"/nowhere/Finance/Bill.pdf"_s);
    for (auto _ : state) {
        frames.clear();
        clock.start();
        if (state.range(0) == 0) {
            island.island->working(1);
            window.update();
        } else {
            island.island->show({{entry, FileCategory::invoice}});
        }
        runFor(4500);
        island.island->working(0);
    }
    QObject::disconnect(swapped);
    // The frames of the opening's first half second, where the shape moves every frame.
    std::vector<double> gaps;
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i] < 600'000'000)
            gaps.push_back(double(frames[i] - frames[i - 1]) / 1e6);
    std::sort(gaps.begin(), gaps.end());
    state.counters["frames"] = double(frames.size());
    state.counters["opening_fps"] = gaps.empty() ? 0 : 1000.0 / gaps[gaps.size() / 2];
    state.counters["p95_gap_ms"] = gaps.empty() ? 0 : gaps.at(size_t(double(gaps.size()) * 0.95));
}
BENCHMARK(openCloseFrames)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return bench::quickBenchMain(argc, argv);
}
