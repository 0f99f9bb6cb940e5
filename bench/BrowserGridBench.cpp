// Scrolling the browser's grid: 20,000 entries beside a baseline of the same grid with 100, each frame drawn by the
// real Qt Quick (software renderer, offscreen) from the move to the frame swapped; the 95th percentile of the frame
// times.
#include "Platform/UserDefaults.h"
#include "Screens/Browser/Browser.h"
#include "Screens/Browser/BrowserPage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "QuickBench.h"

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int frames = 400;

using bench::engine;
using bench::home;

// A folder of `count` empty files, made once.
QString folderOf(int count)
{
    const QString path = QDir(home().path()).filePath(u"files-%1"_s.arg(count));
    if (QDir(path).exists())
        return path;
    QDir().mkpath(path);
    for (int index = 0; index < count; ++index) {
        const QByteArray name = QDir(path).filePath(u"Scan %1.pdf"_s.arg(index)).toUtf8();
        const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0)
            qFatal("can't write %s", name.constData());
        ::close(file);
    }
    return path;
}

void scrollGrid(benchmark::State &state)
{
    const int count = int(state.range(0));
    const qreal step = qreal(state.range(1)); // points per frame
    Browser browser(QUrl::fromLocalFile(folderOf(count) + u'/'),
                    std::make_shared<UserDefaults>(QDir(home().path()).filePath(u"defaults.conf"_s)));
    browser.reload();
    while (browser.items().size() != count)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    BrowserPage page(browser, {});
    QQmlComponent component(&engine());
    component.setData("import QtQuick\nimport Pellam\nBrowserGrid { width: 900; height: 560 }", QUrl());
    std::unique_ptr<QQuickItem> grid(
        qobject_cast<QQuickItem *>(component.createWithInitialProperties({{u"page"_s, QVariant::fromValue(&page)}})));
    if (!grid) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    QQuickWindow window;
    window.resize(900, 560);
    grid->setParentItem(window.contentItem());
    window.show();
    window.grabWindow();

    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int frame = 0; frame < frames; ++frame) {
            const qreal end = std::max<qreal>(1, grid->property("contentHeight").toReal() - grid->height());
            // From the move to the frame on screen; what came back meanwhile (thumbnails, icons) lands between
            // frames, as it would.
            times.push_back(
                bench::timedFrame(window, [&] { grid->setProperty("contentY", std::fmod(frame * step, end)); }));
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["p95_ms"] = times.at(size_t(double(times.size()) * 0.95));
    state.counters["median_ms"] = times.at(times.size() / 2);
    state.counters["entries"] = count;
    state.counters["points_per_frame"] = step;
}

// 20,000 entries; the baseline is the same grid with 100. Scrolled at 60 points a frame (3,600 a second, a quick
// scroll) and at 240 (a hard flick).
BENCHMARK(scrollGrid)
    ->Args({100, 60})
    ->Args({20000, 60})
    ->Args({100, 240})
    ->Args({20000, 240})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return bench::quickBenchMain(argc, argv);
}
