// The main window's first frame with its main view, 10,000 history entries and 50 watched folders, beside an empty
// ApplicationWindow's first frame in the same process: from asking for the window to its first frame on screen.
// Run under `xvfb-run` with QT_QPA_PLATFORM=xcb (offscreen otherwise). The target is 500 ms.
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"
#include "Shell/SceneWindows.h"

#include "Support/HistoryEntries.h"

#include "QuickBench.h"

#include <QQmlComponent>
#include <QQuickWindow>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Milliseconds from asking for the window with `make` to its first frame.
double untilFirstFrame(const std::function<QQuickWindow &()> &make)
{
    QElapsedTimer timer;
    timer.start();
    QQuickWindow &window = make();
    bool swapped = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    window.show();
    while (!swapped)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return double(timer.nsecsElapsed()) / 1e6;
}

void emptyWindow(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<QQuickWindow> window;
        state.SetIterationTime(untilFirstFrame([&]() -> QQuickWindow & {
                                   QQmlComponent component(&bench::engine());
                                   component.setData("import QtQuick.Controls\nApplicationWindow { width: 1320; "
                                                     "height: 840 }",
                                                     QUrl(u"qrc:/empty.qml"_s));
                                   window.reset(qobject_cast<QQuickWindow *>(component.create()));
                                   return *window;
                               }) /
                               1000);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void mainView(benchmark::State &state)
{
    AppModel model(AppModel::Services::test(QDir(bench::home().path()).filePath(u"profile"_s)));
    model.historyKeeping().setHistory(test::makeEntries(10000));
    QList<FileUrl> folders;
    for (int index = 0; index < 50; ++index)
        folders.append(FileUrl::fromPath(QDir(bench::home().path()).filePath(u"Folder %1"_s.arg(index))));
    model.watchedFolders().setFolders(folders);
    model.preferences().setWelcomed(true);
    for (auto _ : state) {
        state.PauseTiming();
        auto windows = std::make_unique<SceneWindows>(model, bench::engine(), AppCommands::Services{});
        state.ResumeTiming();
        state.SetIterationTime(untilFirstFrame([&]() -> QQuickWindow & { return windows->main(); }) / 1000);
        state.PauseTiming();
        windows.reset();
        state.ResumeTiming();
    }
    state.counters["targetMilliseconds"] = 500;
}

BENCHMARK(emptyWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(mainView)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return bench::quickBenchMain(argc, argv);
}
