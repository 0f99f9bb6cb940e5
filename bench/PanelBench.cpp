// The tray panel: one render (every count and list worked out again, then the whole frame drawn by the real Qt
// Quick, software renderer, offscreen) with 10,000 history entries, beside the same panel over an empty history.
#include "EnvironmentValues.h"
#include "Model/AppModel.h"
#include "PellamApp/MenuBarPanel.h"
#include "PellamApp/PanelWindow.h"

#include "Support/HistoryEntries.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int renders = 200;

QTemporaryDir &home()
{
    static QTemporaryDir made;
    return made;
}

QQmlEngine &engine()
{
    static QQmlEngine *made = [] {
        auto *shared = new QQmlEngine;
        shared->addImportPath(u"qrc:/qt/qml"_s);
        return shared;
    }();
    return *made;
}

void renderPanel(benchmark::State &state)
{
    const int count = int(state.range(0));
    AppModel model(AppModel::Services::test(QDir(home().path()).filePath(u"profile-%1"_s.arg(count))));
    model.setHistory(test::makeEntries(count));
    MenuBarPanel panel(model, {});
    PanelWindow window(panel, engine());
    window.environment()->setAnimationsOff(true);
    window.open(QRect());
    window.window()->grabWindow();

    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int render = 0; render < renders; ++render) {
            bool swapped = false;
            const auto connection =
                QObject::connect(window.window(), &QQuickWindow::frameSwapped, [&] { swapped = true; });
            QElapsedTimer timer;
            timer.start();
            // The look flips each time, so that the whole panel is drawn again, not just what changed.
            window.environment()->setAppearance(render % 2 ? u"dark"_s : u"light"_s);
            panel.refresh();
            window.window()->update();
            while (!swapped)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            QObject::disconnect(connection);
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
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QDir(home().path()).filePath(QString::fromLatin1(variable)).toUtf8());
    // Frames are drawn as soon as they are asked for, not on the idle timer's beat.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
