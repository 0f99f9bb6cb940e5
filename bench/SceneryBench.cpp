// A 1440 × 900 page with the living branch, the falling scenery and a 14-petal shower kept running, beside the same
// page without scenery, in one run: the time of each frame, min / median / p95 / max, against the target (p95 under
// 16.7 ms and within 1.5× of the page without scenery). Then, with motion off and with the window inactive, the
// frames the scenery asks for in 5 s (the target: none). The particles draw only on OpenGL, so it needs a display:
//   xvfb-run -a -s '-screen 0 1920x1080x24' build/bench/SceneryBench
// (Mesa's llvmpipe under Xvfb).
#include "Look/EnvironmentValues.h"
#include "Look/PetalShower.h"

#include "QuickBench.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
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
    // Started with the air already full, as after a long stay on the page.
    Loader { anchors.fill: parent; active: %1; sourceComponent: DriftingPetals { warmUp: 20000 } }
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
    page.content = bench::shownIn(*page.window, component.create(), component, {1440, 900});
    page.window->requestActivate();
    bench::waitFor([&] { return page.window->isExposed() && page.window->isActive(); });
    page.environment =
        qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(page.content, true));
    page.shower = page.content->findChild<PetalShower *>(u"shower"_s);
    return page;
}

// Milliseconds from a change to its frame out and finished by the GPU; the events that land meanwhile (the
// animations' steps among them) count in the frame, as they would on screen.
double timedFrame(Page &page)
{
    bool swapped = false;
    const auto connection = QObject::connect(page.window.get(), &QQuickWindow::frameSwapped, [&] { swapped = true; });
    QElapsedTimer timer;
    timer.start();
    page.content->setProperty("tick", page.content->property("tick").toInt() + 1);
    page.window->update();
    while (!swapped)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(connection);
    return double(timer.nsecsElapsed()) / 1e6;
}

// Milliseconds of each of `frames` frames after as many untimed ones, a new shower started whenever the last has
// ended.
std::vector<double> frameTimes(Page &page)
{
    std::vector<double> times;
    for (int frame = 0; frame < 2 * frames; ++frame) {
        if (page.shower && !page.shower->running())
            page.shower->setTrigger(page.shower->trigger() + 1);
        const double time = timedFrame(page);
        if (frame >= frames)
            times.push_back(time);
    }
    std::sort(times.begin(), times.end());
    return times;
}

double at(const std::vector<double> &sorted, double share)
{
    return sorted.at(std::min(sorted.size() - 1, size_t(double(sorted.size()) * share)));
}

// Frames drawn in `milliseconds` without anyone asking.
int framesIn(Page &page, int milliseconds)
{
    int swapped = 0;
    const auto counting = QObject::connect(page.window.get(), &QQuickWindow::frameSwapped, [&] { ++swapped; });
    QEventLoop wait;
    QTimer::singleShot(milliseconds, &wait, &QEventLoop::quit);
    wait.exec();
    QObject::disconnect(counting);
    return swapped;
}

// The frames drawn in five seconds once the page has settled: the particles in the air when motion stopped finish their
// fall first, so settling is a whole second without a frame, given at most 60 s (the longest fall lasts 50 s). Prints
// both.
void framesIn5s(Page &page, const char *when)
{
    QElapsedTimer settling;
    settling.start();
    while (framesIn(page, 1000) > 0 && settling.elapsed() < 60000) {
    }
    std::printf("%s: settled in %.1f s, ", when, double(settling.elapsed()) / 1000);
    const int drawn = framesIn(page, 5000);
    std::printf("frames in the next 5 s: %d (target: 0, %s)\n", drawn, drawn == 0 ? "met" : "MISSED");
}

// What draws the frames, once the first frame has been drawn.
QString rendererOf(QQuickWindow &window)
{
    QString name = u"an unknown renderer"_s;
    const auto asking = QObject::connect(
        &window, &QQuickWindow::afterFrameEnd, &window,
        [&] {
            if (QOpenGLContext *context = QOpenGLContext::currentContext())
                name =
                    QString::fromLatin1(reinterpret_cast<const char *>(context->functions()->glGetString(GL_RENDERER)));
        },
        Qt::DirectConnection);
    bool swapped = false;
    const auto done = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    window.update();
    bench::waitFor([&] { return swapped; });
    QObject::disconnect(asking);
    QObject::disconnect(done);
    return name;
}

} // namespace

int main(int argc, char **argv)
{
    if (!bench::prepareOpenGl(argv[0]))
        return 2;
    QGuiApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    Page plain = open(false);
    const QString renderer = rendererOf(*plain.window);
    const std::vector<double> without = frameTimes(plain);
    plain.window.reset();
    Page dressed = open(true);
    const std::vector<double> with = frameTimes(dressed);

    std::printf("Frames of a 1440 x 900 page (%d each after %d untimed, ms), on %s, %s\n", frames, frames,
                qPrintable(QGuiApplication::platformName()), qPrintable(renderer));
    std::printf("%-18s %8s %8s %8s %8s\n", "page", "min", "median", "p95", "max");
    for (const auto &[name, times] : {std::pair{"without scenery", &without}, std::pair{"with scenery", &with}})
        std::printf("%-18s %8.2f %8.2f %8.2f %8.2f\n", name, times->front(), at(*times, 0.5), at(*times, 0.95),
                    times->back());
    const double p95 = at(with, 0.95);
    const double ratio = p95 / at(without, 0.95);
    std::printf("target: p95 with scenery under %.1f ms (%.2f ms, %s) and within %.1fx of without (%.2fx, %s)\n",
                frameBudget, p95, p95 < frameBudget ? "met" : "MISSED", beside, ratio,
                ratio <= beside ? "met" : "MISSED");

    // Let the last shower end, then ask for stillness two ways.
    bench::waitFor([&] { return !dressed.shower->running(); });
    dressed.environment->setAnimationsOff(true);
    framesIn5s(dressed, "motion off");
    dressed.environment->setAnimationsOff(false);
    QQuickWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    bench::waitFor([&] { return !dressed.window->isActive(); });
    if (dressed.window->isActive())
        std::printf("window inactive: could not make another window active\n");
    else
        framesIn5s(dressed, "window inactive");
    return 0;
}
