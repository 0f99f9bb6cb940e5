// A 1440 × 900 page with the living branch, the falling scenery and a 14-petal shower kept running, beside the same
// page without scenery, in one run: the time of each frame, min / median / p95 / max, against the target (p95 under
// 16.7 ms and within 1.5× of the page without scenery). Then, with motion off and with the window inactive, the
// frames the scenery asks for in 5 s (the target: none). Offscreen, on the software renderer, which leaves the
// drifting particles undrawn.
#include "Look/EnvironmentValues.h"
#include "Look/PetalShower.h"

#include "QuickBench.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int frames = 400;
constexpr double frameBudget = 16.7;
constexpr double beside = 1.5;

struct Page
{
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *content = nullptr;
    EnvironmentValues *environment = nullptr;
    PetalShower *shower = nullptr;
};

// Runs events until `done` holds, for at most ten seconds.
void waitFor(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!done())
        std::fprintf(stderr, "gave up waiting after 10 s\n");
}

// The page: paper, a column of cards with text, and the scenery when asked for.
Page open(bool scenery)
{
    Page page;
    page.window = std::make_unique<QQuickWindow>();
    QQmlComponent component(&bench::engine());
    component.setData(uR"(import QtQuick
import Pellam
Item {
    // Moved on by every timed frame, so that the plain page too has something to draw.
    property int tick: 0
    width: 1440; height: 900
    StudioCanvas { anchors.fill: parent }
    Rectangle { width: 1; height: 1; color: tick % 2 ? "#01000000" : "#02000000" }
    Loader {
        anchors.left: parent.left; anchors.right: parent.right
        active: %1
        sourceComponent: SakuraBranch { height: width * 130 / 560 }
    }
    Loader { anchors.fill: parent; active: %1; sourceComponent: DriftingPetals {} }
    Grid {
        x: 60; y: 360; columns: 4; spacing: 24
        Repeater {
            model: 12
            StudioCard {
                width: 300; height: 120
                Text { anchors.centerIn: parent; text: "Card " + index; font.pixelSize: 20 }
            }
        }
    }
    Loader { anchors.fill: parent; active: %1; sourceComponent: PetalShower { objectName: "shower"; style: "shower"; count: 14 } }
})"_s.arg(scenery ? u"true"_s : u"false"_s)
                          .toUtf8(),
                      QUrl(u"qrc:/scenery-bench.qml"_s));
    page.content = qobject_cast<QQuickItem *>(component.create());
    if (!page.content) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    page.content->setParent(page.window.get());
    page.content->setParentItem(page.window->contentItem());
    page.window->resize(1440, 900);
    page.window->show();
    page.window->requestActivate();
    waitFor([&] { return page.window->isExposed() && page.window->isActive(); });
    page.environment =
        qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(page.content, true));
    page.shower = page.content->findChild<PetalShower *>(u"shower"_s);
    return page;
}

// Milliseconds to render each of `frames` frames, events run between them, a new shower started whenever the last
// has ended.
std::vector<double> frameTimes(Page &page)
{
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame) {
        if (page.shower && !page.shower->running())
            page.shower->setTrigger(page.shower->trigger() + 1);
        times.push_back(bench::timedFrame(
            *page.window, [&] { page.content->setProperty("tick", page.content->property("tick").toInt() + 1); }));
    }
    std::sort(times.begin(), times.end());
    return times;
}

double at(const std::vector<double> &sorted, double share)
{
    return sorted.at(std::min(sorted.size() - 1, size_t(double(sorted.size()) * share)));
}

// Frames drawn in five seconds without anyone asking, once the frame that shows the last change is out.
int framesIn5s(Page &page)
{
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    int swapped = 0;
    const auto counting = QObject::connect(page.window.get(), &QQuickWindow::frameSwapped, [&] { ++swapped; });
    QEventLoop wait;
    QTimer::singleShot(5000, &wait, &QEventLoop::quit);
    wait.exec();
    QObject::disconnect(counting);
    return swapped;
}

} // namespace

int main(int argc, char **argv)
{
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QDir(bench::home().path()).filePath(QString::fromLatin1(variable)).toUtf8());
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    Page plain = open(false);
    const std::vector<double> without = frameTimes(plain);
    plain.window.reset();
    Page dressed = open(true);
    const std::vector<double> with = frameTimes(dressed);

    std::printf("Frames of a 1440 x 900 page (%d each, ms), on %s\n", frames,
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-18s %8s %8s %8s %8s\n", "page", "min", "median", "p95", "max");
    for (const auto &[name, times] : {std::pair{"without scenery", &without}, std::pair{"with scenery", &with}})
        std::printf("%-18s %8.2f %8.2f %8.2f %8.2f\n", name, times->front(), at(*times, 0.5), at(*times, 0.95),
                    times->back());
    const double p95 = at(with, 0.95);
    const double limit = std::min(frameBudget, beside * at(without, 0.95));
    std::printf("target: p95 with scenery under %.1f ms and within %.1fx of without (%.2f ms): %.2f ms, %s\n",
                frameBudget, beside, beside * at(without, 0.95), p95, p95 <= limit ? "met" : "MISSED");

    // Let the last shower end, then ask for stillness two ways.
    waitFor([&] { return !dressed.shower->running(); });
    dressed.environment->setAnimationsOff(true);
    const int whileOff = framesIn5s(dressed);
    dressed.environment->setAnimationsOff(false);
    QQuickWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    waitFor([&] { return !dressed.window->isActive(); });
    const int whileInactive = framesIn5s(dressed);
    std::printf("frames in 5 s with motion off: %d; with the window inactive: %d (target: 0 each, %s)\n", whileOff,
                whileInactive, whileOff == 0 && whileInactive == 0 ? "met" : "MISSED");
    return 0;
}
