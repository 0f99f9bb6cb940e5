// Drawing the notch island in its states.
#include "Shell/IslandShots.h"

#include "Shell/DesktopIsland.h"

#include "Model/AppModel.h"
#include "Model/Preferences.h"
#include "Screens/Island/NotchIsland.h"

#include "Async/FirstAnswer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <stdexcept>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace pellam::IslandShots {
namespace {

// A panel fixed on the picture's window, over a screen top of the caller's choosing.
class ShotPanel final : public IslandPanel
{
public:
    explicit ShotPanel(ScreenTop top) : m_top(top) {}
    bool placeable() const override { return true; }
    std::optional<ScreenTop> prepare() override { return m_top; }
    QRectF frame() const override { return {0, 0, 760, 230}; }
    void orderFront() override {}
    void orderOut() override {}
    void setTakesPointer(bool) override {}
    bool covered() override { return false; }
    void setFaded(bool, bool) override {}

private:
    ScreenTop m_top;
};

// The island's clock, moved a step at a time: every pause ends at the next step.
class Steps
{
public:
    // The pause function the island gets in place of a timer. It ignores the duration: the
    // coroutine waits on an answer in m_waiting until step() gives true or its token is cancelled,
    // which gives false. The lambda points to this object, which must therefore outlive the
    // island.
    Pause pause()
    {
        return [this](std::chrono::milliseconds, CancelToken token) -> QCoro::Task<bool> {
            auto woken = std::make_shared<FirstAnswer<bool>>();
            m_waiting.append(woken);
            const int callback = token.onCancel([woken] { woken->give(false); });
            const bool done = co_await woken->wait();
            // Taken off the token once the wait is over, or the callback would hold on to an
            // answer nobody waits for.
            token.removeCallback(callback);
            co_return done;
        };
    }
    void step(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            // The list is emptied before the first answer is given. A woken coroutine may ask for
            // its next pause straight away, and that one must wait for the next step and not be
            // appended to the list being walked.
            for (const auto &waiting : std::exchange(m_waiting, {}))
                waiting->give(true);
            // Lets work queued by the woken coroutines run, so that their next pauses are in place
            // before the following step.
            QCoreApplication::processEvents();
        }
    }

private:
    QList<std::shared_ptr<FirstAnswer<bool>>> m_waiting;
};

// Lets the window's animations run for `milliseconds` of real time.
void wait(int milliseconds)
{
    // A nested event loop rather than a sleep, since animations and drawing need events to go on.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The size is the same 760 by 230 as ShotPanel::frame() and the window in take(); change the three
// together.
const char *frameQml = "import QtQuick\nimport Pellam.Screens.Island\n"
                       "Rectangle { id: frame; required property QtObject island; property bool darkDesk: false\n"
                       "width: 760; height: 230; color: darkDesk ? '#2b2b30' : '#dcdde3'\n"
                       "IslandView { island: frame.island } }";

HistoryEntry made(const FileUrl &from, const FileUrl &to)
{
    HistoryEntry entry;
    entry.id = QUuid::createUuid();
    entry.batch = QUuid::createUuid();
    entry.date = QDateTime::currentDateTimeUtc();
    entry.from = from;
    entry.to = to;
    return entry;
}

} // namespace

// Each screen top gets a fresh clock, island and window, and the island is led through its states
// in one run. The order of the calls matters, as each picture starts from where the one before
// left the island.
QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder)
{
    const FileUrl support = model.profile().supportFolder();
    QDir().mkpath(support.appending(u"Finance"_s).path());
    QImage receipt(300, 400, QImage::Format_RGB32);
    receipt.fill(QColor(0xF4, 0xEF, 0xE6));
    const FileUrl sorted = support.appending(u"Finance"_s).appending(u"Uber receipt 2026-10-14.png"_s);
    receipt.save(sorted.path());
    const QList<Island::Sorted> oneFile = {{made(support.appending(u"IMG_8823.png"_s), sorted), FileCategory::receipt}};

    QQmlComponent component(&engine);
    component.setData(frameQml, QUrl(u"qrc:/island-shots.qml"_s));
    QStringList written;
    const std::pair<const char *, ScreenTop> tops[] = {
        {"none", {ScreenTop::Kind::none, 150, 32, 0}},
        {"notch", {ScreenTop::Kind::notch, 200, 32, 0}},
        {"capsule", {ScreenTop::Kind::capsule, 130, 33, 6.5}},
    };
    for (const auto &[name, top] : tops) {
        // A lambda can't name a structured binding.
        const QString topName = QString::fromLatin1(name);
        // The order of these declarations counts: the island's pause function points to `steps`
        // and the frame to the island, so the frame must go first and `steps` last.
        Steps steps;
        NotchIsland island(std::make_unique<ShotPanel>(top),
                           {.pause = steps.pause(), .pointer = [] { return QPointF(); }});
        island.attach(DesktopIsland::parts(model));
        QQuickWindow window;
        std::unique_ptr<QObject> frame(
            component.createWithInitialProperties({{u"island"_s, QVariant::fromValue<QObject *>(&island)}}));
        auto *item = qobject_cast<QQuickItem *>(frame.get());
        if (!item)
            throw std::runtime_error("The island could not be made: " + component.errorString().toStdString());
        // Sets only the parent for drawing; `frame` still owns the item, which is why it is
        // detached again at the end.
        item->setParentItem(window.contentItem());
        window.resize(760, 230);
        window.show();
        // Draws the present state on both desktops; for the notch and "glow" that gives
        // island-notch-glow-light.png and island-notch-glow-dark.png. A file is listed only once
        // it is saved.
        const auto shoot = [&](const QString &state) {
            for (const bool dark : {false, true}) {
                item->setProperty("darkDesk", dark);
                QCoreApplication::processEvents();
                const QString file =
                    folder.filePath(u"island-%1-%2-%3.png"_s.arg(topName, state, dark ? u"dark"_s : u"light"_s));
                const QImage picture = window.grabWindow();
                if (picture.isNull() || !picture.save(file))
                    throw std::runtime_error("The picture " + file.toStdString() + " could not be drawn or written");
                written.append(file);
            }
        };
        // A step for the cycle's start, two to open and speak; the names revealed after about a second.
        const auto open = [&] {
            // Lets what show() or note() set going run up to its first pause before the clock
            // moves.
            QCoreApplication::processEvents();
            steps.step(2);
            wait(1400);
        };
        // Ends a notice before its hold is over, then gives the island steps and real time to
        // close before the next one.
        const auto closeLookedAt = [&] {
            island.dismiss();
            steps.step(4);
            wait(700);
        };

        island.working(0);
        shoot(u"hidden"_s);
        island.working(3);
        wait(700);
        shoot(u"working"_s);
        island.working(0);
        steps.step();
        island.show(oneFile);
        open();
        shoot(u"open-names"_s);
        // This is set on the model, which all the tops share, so it is switched on again below;
        // otherwise the next top's "open-names" would be drawn with names off.
        model.preferences().setIslandShowsNames(false);
        wait(300);
        shoot(u"open-no-names"_s);
        model.preferences().setIslandShowsNames(true);
        closeLookedAt();
        island.note(u"Left alone"_s, u"Left as it was. Review Names First shows it."_s);
        open();
        shoot(u"text"_s);
        closeLookedAt();
        island.show(oneFile);
        QCoreApplication::processEvents();
        // No dismiss() this time: the clock runs five ticks past the hold, so the notice ends
        // unlooked at, which is what the glow picture needs.
        steps.step(NotchIsland::holdTicks + 5);
        wait(900);
        shoot(u"glow"_s);
        island.markSeen();
        window.hide();
        item->setParentItem(nullptr);
    }
    return written;
}

} // namespace pellam::IslandShots
