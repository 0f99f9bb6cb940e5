// The sorting stage on a 1280 × 900 page, beside the same page with the stage hidden, in one run:
//  - a pond of 200 tiles with both koi, left to itself for 5 s: the frames a second it gets and the share of one core
//    it uses (target: 30 frames a second with under 15 %; judged on the main thread, since under Xvfb a GPU's work
//    falls to the software rasterizer's threads, whose share is printed beside);
//  - 48 flights at once, from the pond to a card: the frames a second while they fly (target: 60);
//  - the page with the stage hidden, a frame asked for after each frame: the display's pace and its share of a core;
//  - the caustic tile painted anew: milliseconds (target: under 20).
// The pond's water and koi draw on OpenGL, so it needs a display:
//   xvfb-run -a -s '-screen 0 1920x1080x24' build/bench/StageBench
#include "Look/EnvironmentValues.h"
#include "Look/PondArt.h"
#include "Look/Thumbnails.h"
#include "Model/StageDeck.h"

#include "QuickBench.h"

#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int pondTiles = 200;
constexpr int flightsAtOnce = StageDeck::mostAirborne;
constexpr double pondRate = 30;
constexpr double pondShare = 0.15;
constexpr double flightRate = 60;
constexpr double causticBudget = 20;
const QRectF pondFrame(440, 220, 400, 400);
const QRectF cardFrame(900, 220, 320, 120);

// The processor time of the process, or of the calling thread.
double processorSeconds(clockid_t of = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec used{};
    clock_gettime(of, &used);
    return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

struct Page
{
    StageDeck deck;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *content = nullptr;
};

// The page over `deck`: paper, a card and the stage when `stage` holds.
void open(Page &page, bool stage)
{
    page.window = std::make_unique<QQuickWindow>();
    QQmlComponent component(&bench::engine());
    component.setData(uR"(import QtQuick
import Pellam
import Pellam.Screens.FolderView.Stage
Item {
    id: root
    property var deck
    property int tick: 0
    width: 1280; height: 900
    StudioCanvas { anchors.fill: parent }
    // Moved on by each frame asked for, so that the page without the stage has something to draw.
    Rectangle { width: 1; height: 1; color: root.tick % 2 ? "#01000000" : "#02000000" }
    StudioCard { x: 900; y: 220; width: 320; height: 120 }
    PondView { x: 440; y: 220; width: 400; height: 400; deck: root.deck; running: true; visible: %1 }
    FlightView { anchors.fill: parent; deck: root.deck; visible: %1 }
})"_s.arg(stage ? u"true"_s : u"false"_s)
                          .toUtf8(),
                      QUrl(u"qrc:/stage-bench.qml"_s));
    page.content = bench::shownIn(
        *page.window, component.createWithInitialProperties({{u"deck"_s, QVariant::fromValue<QObject *>(&page.deck)}}),
        component, {1280, 900});
    bench::waitFor([&] { return page.window->isExposed(); });
}

// The pond's files: small archives in the run's home, pictured as their kind before the clock starts.
QList<FileUrl> pondFiles()
{
    QList<FileUrl> files;
    for (int n = 0; n < pondTiles; ++n) {
        const QString path = QDir(bench::home().path()).filePath(u"Downloads/backup %1.zip"_s.arg(n));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("PK") != 2)
            qFatal("can't write %s", qPrintable(path));
        files.append(FileUrl::fromPath(path));
    }
    for (const FileUrl &file : files)
        Thumbnails::shared().tile(file, false);
    bench::waitFor([&] {
        return std::all_of(files.cbegin(), files.cend(),
                           [](const FileUrl &file) { return !Thumbnails::shared().cachedTile(file, false).isNull(); });
    });
    return files;
}

struct Pace
{
    double framesPerSecond = 0;
    double coreShare = 0;
    // The main thread's share alone: the page's own work, without the software rasterizer's threads.
    double mainShare = 0;
};

// The frames drawn in `milliseconds` and the process's processor time meanwhile; with `asking`, a frame is asked for
// after each frame, as a page that always moves would.
Pace paceOver(Page &page, int milliseconds, bool asking)
{
    int swapped = 0;
    const auto counting = QObject::connect(page.window.get(), &QQuickWindow::frameSwapped, [&] {
        ++swapped;
        if (asking) {
            page.content->setProperty("tick", page.content->property("tick").toInt() + 1);
            page.window->update();
        }
    });
    if (asking)
        page.window->update();
    const double usedBefore = processorSeconds();
    const double mainBefore = processorSeconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    QEventLoop wait;
    QTimer::singleShot(milliseconds, &wait, &QEventLoop::quit);
    wait.exec();
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    QObject::disconnect(counting);
    return {swapped / seconds, (processorSeconds() - usedBefore) / seconds,
            (processorSeconds(CLOCK_THREAD_CPUTIME_ID) - mainBefore) / seconds};
}

// The frames a second while 48 files fly from the pond into the card, from the launch to the last landing (the
// median gap between frames), and the shares of a core meanwhile.
Pace flightPace(Page &page, const QList<FileUrl> &files)
{
    std::vector<qint64> frames;
    const double usedBefore = processorSeconds();
    const double mainBefore = processorSeconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer clock;
    const auto counting = QObject::connect(page.window.get(), &QQuickWindow::frameSwapped,
                                           [&] { frames.push_back(clock.nsecsElapsed()); });
    clock.start();
    for (int n = 0; n < flightsAtOnce; ++n)
        page.deck.launch(files[n], u"Archives"_s);
    bench::waitFor([&] { return !page.deck.flights().isEmpty(); });
    bench::waitFor([&] { return page.deck.flights().isEmpty(); });
    QObject::disconnect(counting);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    Pace pace{0, (processorSeconds() - usedBefore) / seconds,
              (processorSeconds(CLOCK_THREAD_CPUTIME_ID) - mainBefore) / seconds};
    if (frames.size() < 2)
        return pace;
    std::vector<double> gaps;
    for (size_t i = 1; i < frames.size(); ++i)
        gaps.push_back(double(frames[i] - frames[i - 1]) / 1e6);
    std::sort(gaps.begin(), gaps.end());
    pace.framesPerSecond = 1000.0 / gaps[gaps.size() / 2];
    return pace;
}

// Milliseconds to paint the caustic tile, the median of 20 seeds.
double causticTime()
{
    std::vector<double> times;
    for (quint64 seed = 1; seed <= 20; ++seed) {
        QElapsedTimer timer;
        timer.start();
        const QImage tile = PondArt::causticTile(seed);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (tile.isNull())
            qFatal("no caustic tile");
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

const char *verdict(bool met)
{
    return met ? "met" : "MISSED";
}

} // namespace

int main(int argc, char **argv)
{
    if (!bench::prepareOpenGl(argv[0]))
        return 2;
    QGuiApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    const QList<FileUrl> files = pondFiles();
    Page hidden;
    hidden.deck.reset(files, {});
    open(hidden, false);
    const Pace plain = paceOver(hidden, 3000, true);
    const Pace idle = paceOver(hidden, 3000, false);
    hidden.window.reset();

    Page staged;
    staged.deck.reset(files, {});
    staged.deck.setSphereFrame(pondFrame);
    staged.deck.placeCard(u"Archives"_s, cardFrame, FlightDeck::CardKind::row);
    open(staged, true);
    // The tiles' arrival over, as on a page the user has been looking at.
    paceOver(staged, 3000, false);
    const Pace pond = paceOver(staged, 5000, false);
    const Pace flying = flightPace(staged, files);
    const double caustic = causticTime();

    std::printf("The sorting stage on a 1280 x 900 page, on %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("(shares of one core: the whole process, then its main thread without the rasterizer's threads)\n");
    std::printf("page, stage hidden, a frame asked after each: %.1f frames a second, %.0f %% / %.0f %%\n",
                plain.framesPerSecond, 100 * plain.coreShare, 100 * plain.mainShare);
    std::printf("page, stage hidden, left to itself:          %.1f frames a second, %.0f %% / %.0f %%\n",
                idle.framesPerSecond, 100 * idle.coreShare, 100 * idle.mainShare);
    std::printf("pond of %d tiles and both koi: %.1f frames a second (%.2fx the page's pace; target %.0f, %s), "
                "%.0f %% / %.0f %% (target under %.0f %% on the main thread, %s)\n",
                pondTiles, pond.framesPerSecond, pond.framesPerSecond / plain.framesPerSecond, pondRate,
                verdict(pond.framesPerSecond >= pondRate * 0.97), 100 * pond.coreShare, 100 * pond.mainShare,
                100 * pondShare, verdict(pond.mainShare < pondShare));
    std::printf(
        "%d flights at once: %.1f frames a second (%.2fx the page's pace; target %.0f, %s), %.0f %% / %.0f %%\n",
        flightsAtOnce, flying.framesPerSecond, flying.framesPerSecond / plain.framesPerSecond, flightRate,
        verdict(flying.framesPerSecond >= flightRate * 0.97), 100 * flying.coreShare, 100 * flying.mainShare);
    std::printf("caustic tile: %.1f ms (target under %.0f ms, %s)\n", caustic, causticBudget,
                verdict(caustic < causticBudget));
    return 0;
}
