// The notch island's notices, cycle, glow and actions.
#include "Screens/Island/NotchIsland.h"

#include "Screens/Island/IslandSprings.h"
#include "Screens/Island/NotchShape.h"

#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/SoundPlayer.h"
#include "Model/Undoing.h"

#include <QFileInfo>
#include <QTimer>

namespace pellam {

using namespace std::chrono_literals;

NotchIsland::Geometry NotchIsland::Geometry::of(const ScreenTop &top)
{
    // A capsule counts as a notch too: for it both `hasNotch` and `capsule` are true.
    return {top.width, top.height, top.kind != ScreenTop::Kind::none, top.kind == ScreenTop::Kind::capsule, top.top};
}

// `m_pointer` is built from the member, as the parameter has been moved from by then. `m_services`
// must therefore stay declared before `m_pointer`.
NotchIsland::NotchIsland(std::unique_ptr<IslandPanel> panel, Services services, QObject *parent)
    : QObject(parent), m_panel(std::move(panel)), m_services(std::move(services)), m_pointer(m_services.pointer)
{}

NotchIsland::~NotchIsland()
{
    // Coroutines still waiting hold copies of these tokens and test them after each wait, so they
    // end without touching the island.
    m_alive.cancel();
    m_glowWatch.cancel();
}

void NotchIsland::attach(const Parts &parts)
{
    m_parts.emplace(parts);
    connect(&parts.preferences, &Preferences::islandShowsNamesChanged, this, [this] {
        // Hidden names show the blossom; shown again, the files' pictures come back.
        setThumbnails(m_item ? IslandLines::of(*m_item, m_parts->preferences.islandShowsNames()).thumbnails
                             : QList<QUrl>());
        // The item itself is unchanged, but `lines` reads the preference, so views have to read it
        // again.
        emit itemChanged();
    });
    connect(&parts.preferences, &Preferences::islandGlowsUntilSeenChanged, this, [this] {
        if (!m_parts->preferences.islandGlowsUntilSeen())
            markSeen();
    });
}

// Notices

void NotchIsland::show(const QList<Sorted> &sorted)
{
    // Without an available island sorted files are dropped without a word, while `note` has
    // another way to tell its text.
    if (sorted.isEmpty() || !available())
        return;
    enqueue(plainNotice(sorted));
    startCycle();
}

// The list must not be empty. The first file gives the names, folder and category, the rest are
// only counted: three files give `others` 2, which reads as "Sorted 3 files".
IslandItem NotchIsland::plainNotice(const QList<Sorted> &sorted)
{
    const Sorted &first = sorted.first();
    IslandItem notice;
    notice.oldName = first.entry.from.fileName();
    notice.newName = first.entry.to.fileName();
    if (first.entry.to.parent() != first.entry.from.parent())
        notice.folder = first.entry.to.parent().fileName();
    notice.category = first.category;
    notice.others = int(sorted.size()) - 1;
    for (const Sorted &one : sorted)
        notice.entries.append(one.entry);
    return notice;
}

// A plain notice still queued takes the new files in: one notice per run of sorts, not one per sort.
void NotchIsland::enqueue(const IslandItem &notice)
{
    // Only the last queued notice is looked at, so a text notice in between keeps its place in the
    // order.
    if (notice.mergeable() && !m_queue.isEmpty() && m_queue.last().mergeable()) {
        IslandItem &last = m_queue.last();
        // `others` leaves out the named file, so the incoming notice adds its own back: one of 3
        // files (2) taking in one of 2 files (1) becomes 4, that is 5 files. The names stay those
        // of the earlier notice.
        last.others += notice.others + 1;
        last.entries.append(notice.entries);
    } else {
        m_queue.append(notice);
    }
}

void NotchIsland::note(const QString &headline, const QString &detail)
{
    if (!available()) {
        m_services.postNote(headline, detail);
        return;
    }
    IslandItem notice;
    notice.newName = detail;
    notice.headline = headline;
    m_queue.append(notice);
    startCycle();
}

void NotchIsland::showSample()
{
    // Invented paths in the world-writable temp folder: nothing is there to act on, and nothing is handed on.
    HistoryEntry entry;
    entry.id = QUuid::createUuid();
    entry.batch = QUuid::createUuid();
    entry.date = QDateTime::currentDateTimeUtc();
    entry.from = FileUrl::fromPath(QStringLiteral("/tmp/receipt_8823.pdf"));
    entry.to = FileUrl::fromPath(QStringLiteral("/tmp/Finance/Uber receipt ₹1,255.00 2026-10-14.pdf"));
    if (!available())
        return;
    IslandItem notice = plainNotice({{entry, FileCategory::receipt}});
    // Marked before it is queued; otherwise it could merge with a notice about real files.
    notice.sample = true;
    enqueue(notice);
    startCycle();
}

void NotchIsland::working(int files)
{
    if (!available())
        return;
    // The count is kept up to date even during a notice, because `presentNext` reads it when
    // closing to choose between the working and the hidden stage.
    if (m_workingOn != files) {
        m_workingOn = files;
        emit workingOnChanged();
    }
    if (m_presenting)
        return;
    if (files >= 1) {
        // When the panel can't be prepared the stage stays hidden, so the next call with files
        // tries again.
        if (m_stage == Stage::hidden && preparePanel()) {
            m_panel->orderFront();
            moveWith(IslandSprings::widen, 0, QEasingCurve::Linear);
            setStage(Stage::working);
        }
        return;
    }
    if (m_stage == Stage::working) {
        // The motion is set before the stage, so that views reacting to the stage change already
        // find the right duration and curve. A reduced time of 0 keeps the spring even under
        // reduced motion.
        moveWith(IslandSprings::narrow, 0, QEasingCurve::Linear);
        setStage(Stage::hidden);
        orderOutLater(QPointer<NotchIsland>(this));
    }
}

QCoro::Task<> NotchIsland::orderOutLater(QPointer<NotchIsland> self)
{
    // Copied before the wait, as the island may be gone after it; `self` is tested first below for
    // the same reason.
    const CancelToken alive = self->m_alive;
    co_await self->m_services.pause(500ms, alive);
    // Work or a notice may have begun during the pause, and then the panel is in use again and
    // must stay.
    if (self && !alive.isCancelled() && self->m_stage == Stage::hidden && !self->m_presenting)
        self->m_panel->orderOut();
}

void NotchIsland::markSeen()
{
    if (m_unseen.isEmpty() && !m_glowing)
        return;
    stopGlow(true);
    // During a notice or the working stage the panel is in use, so only the glow ends here.
    if (m_stage == Stage::hidden && !m_presenting) {
        m_panel->orderOut();
        setItem(std::nullopt);
    }
}

void NotchIsland::recall()
{
    if (m_unseen.isEmpty())
        return;
    // The latest unseen notice lends its names, and the files of all are gathered in order:
    // notices with 2 and 3 entries give 5 entries and `others` 4.
    IslandItem notice = m_unseen.last();
    notice.entries.clear();
    for (const IslandItem &one : std::as_const(m_unseen))
        notice.entries.append(one.entries);
    notice.others = std::max(int(notice.entries.size()) - 1, 0);
    notice.recalled = true;
    // This empties `m_unseen`, so it has to come after the entries were collected.
    stopGlow(true);
    m_queue.prepend(notice);
    startCycle();
}

// The cycle

void NotchIsland::startCycle()
{
    // Waiting for the next turn of the event loop lets notices queued in the same turn merge
    // first. Surplus calls do no harm: `presentNext` returns when a notice is showing or the queue
    // is empty.
    QTimer::singleShot(0, this, [this] { presentNext(QPointer<NotchIsland>(this)); });
}

// Shows one notice from opening to closing, then goes on to the next. It is static and holds the
// island by QPointer, because the island can be destroyed during any wait; after each one both the
// pointer and the token are tested before `self` is used again.
QCoro::Task<> NotchIsland::presentNext(QPointer<NotchIsland> self)
{
    if (self->m_presenting || self->m_queue.isEmpty())
        co_return;
    // Set before the first wait, so a second call can't start a cycle beside this one. Every way
    // out with the island alive must clear it, or no notice would be shown again.
    self->m_presenting = true;
    const IslandItem notice = self->m_queue.takeFirst();
    if (!self->preparePanel()) {
        // The queued notices are given up along with this one, and none of them becomes unseen.
        self->m_queue.clear();
        self->m_presenting = false;
        co_return;
    }
    // A recalled notice was asked for by the user and is shown even during focus. Of the others,
    // plain ones with entries wait as unseen, and text notices are let go.
    if (self->quietForFocus() && !notice.recalled) {
        if (notice.mergeable() && !notice.entries.isEmpty())
            self->m_unseen.append(notice);
        self->m_presenting = false;
        if (self->m_stage == Stage::hidden)
            self->startGlow();
        co_return;
    }
    self->setItem(notice);
    self->m_panel->orderFront();
    self->watchPointer();
    // Token and pause are copied into the coroutine, so they stay valid if the island goes during
    // a wait.
    const CancelToken alive = self->m_alive;
    const Pause pause = self->m_services.pause;
    co_await pause(30ms, alive);
    if (!self || alive.isCancelled())
        co_return;

    self->m_dismissed = false;
    // A recalled notice counts as looked at from the start.
    self->m_lookedAt = notice.recalled;
    // The unseen notices are kept, so the glow can return when this notice has closed.
    if (self->m_glowing)
        self->stopGlow(false);
    self->m_parts->sounds.play(SoundPlayer::Cue::open, 0);
    self->moveWith(IslandSprings::pour, 200, QEasingCurve::OutQuad);
    self->setStage(Stage::open);
    self->setTall(true);
    co_await pause(130ms, alive);
    if (!self || alive.isCancelled())
        co_return;

    self->setSpeaking(true);
    int held = 0;
    // Only ticks without the pointer over the island count, and hovering halts the count without
    // resetting it: after 5 ticks, two seconds of hovering leave it at 5. A dismissal takes effect
    // at the end of the current 100 ms tick.
    while (!self->m_dismissed) {
        co_await pause(100ms, alive);
        if (!self || alive.isCancelled())
            co_return;
        if (self->m_hovering)
            self->m_lookedAt = true;
        else if (++held >= holdTicks)
            break;
    }

    // Undo empties the notice's entries: an undone notice never becomes unseen.
    const IslandItem shown = self->m_item.value_or(notice);
    if (shown.mergeable() && !shown.recalled && !shown.entries.isEmpty() && !self->m_lookedAt &&
        self->m_parts->preferences.islandGlowsUntilSeen())
        self->m_unseen.append(shown);
    self->m_parts->sounds.play(SoundPlayer::Cue::close, 0);
    // Closing reverses the opening: the content goes first and the shape follows after the pause.
    self->setSpeaking(false);
    co_await pause(110ms, alive);
    if (!self || alive.isCancelled())
        co_return;

    // With another notice waiting the island closes fully instead of stopping at the working
    // stage.
    const bool keepWorking = self->m_workingOn >= 1 && self->m_queue.isEmpty();
    self->moveWith(IslandSprings::draw, 180, QEasingCurve::InQuad);
    self->setTall(false);
    self->setStage(keepWorking ? Stage::working : Stage::hidden);
    co_await pause(550ms, alive);
    if (!self || alive.isCancelled())
        co_return;

    self->stopWatchingPointer();
    // Cleared only after the closing pause, so that `working` leaves the stage alone until then,
    // and before the call below, which would otherwise return at once.
    self->m_presenting = false;
    if (!self->m_queue.isEmpty()) {
        co_await presentNext(self);
        co_return;
    }
    // In the working stage the panel stays on screen for the files still being worked on.
    if (self->m_stage != Stage::hidden)
        co_return;
    if (!self->m_unseen.isEmpty()) {
        self->startGlow();
    } else {
        self->m_panel->orderOut();
        self->setItem(std::nullopt);
    }
}

// False means there is no screen to use or it is covered, and the last geometry then stays. A
// changed geometry also changes the shape, which is derived from it.
bool NotchIsland::preparePanel()
{
    const std::optional<ScreenTop> top = m_panel->prepare();
    if (!top)
        return false;
    const Geometry measured = Geometry::of(*top);
    if (!(measured == m_geometry)) {
        m_geometry = measured;
        emit geometryChanged();
        emit shapeChanged();
    }
    return true;
}

bool NotchIsland::quietForFocus() const
{
    return m_parts->preferences.quietDuringFocus() && m_services.focused();
}

bool NotchIsland::reduced() const
{
    return m_services.reduceMotion() || m_parts->preferences.motion() == Motion::off;
}

// Sets only duration and curve; the caller changes the stage or height afterwards to start the
// movement.
void NotchIsland::moveWith(int spring, int reducedMs, QEasingCurve::Type reducedEasing)
{
    if (reducedMs > 0 && reduced()) {
        m_motionDuration = reducedMs;
        m_motionEasing = QEasingCurve(reducedEasing);
    } else {
        m_motionDuration = IslandSprings::duration(IslandSprings::Name(spring));
        m_motionEasing = IslandSprings::easing(IslandSprings::Name(spring));
    }
    emit motionChanged();
}

// The glow

void NotchIsland::startGlow()
{
    if (m_unseen.isEmpty() || !m_parts->preferences.islandGlowsUntilSeen())
        return;
    setGlowing(true);
    m_panel->orderFront();
    // Zero stands for no monitor, so a glow started again keeps the one it has.
    if (m_glowMonitor == 0)
        m_glowMonitor = m_pointer.install([this](QPointF where) {
            if (m_glowing && notchRect().contains(where))
                recall();
        });
    m_glowWatch.cancel();
    // A cancelled token stays cancelled, so each watch gets a new one, and the watch before it
    // ends at its next test.
    m_glowWatch = CancelToken();
    glowWatch(QPointer<NotchIsland>(this), m_glowWatch);
}

void NotchIsland::stopGlow(bool clear)
{
    if (m_glowMonitor != 0) {
        m_pointer.remove(m_glowMonitor);
        m_glowMonitor = 0;
    }
    m_glowWatch.cancel();
    // The watch may have faded the panel out for a full-screen window; without this reset the next
    // notice would open invisibly.
    m_panel->setFaded(false, true);
    if (clear)
        m_unseen.clear();
    setGlowing(false);
}

// Every 2 s while the glow is on: a full-screen window on the panel's screen fades the panel out, and back in when
// it goes.
QCoro::Task<> NotchIsland::glowWatch(QPointer<NotchIsland> self, CancelToken stop)
{
    const Pause pause = self->m_services.pause;
    while (!stop.isCancelled()) {
        co_await pause(2000ms, stop);
        if (!self || stop.isCancelled())
            co_return;
        if (self->m_glowing)
            self->m_panel->setFaded(self->m_panel->covered(), false);
    }
}

// The pointer

QRectF NotchIsland::notchRect() const
{
    const QRectF frame = m_panel->frame();
    if (frame.isEmpty())
        return {};
    // The area is wider and deeper than the notch, so it is easy to hit: a 200×32 notch at the top
    // edge gives 240×38. The height is at least 24 + 6 = 30, even for a screen without a notch.
    const double width = m_geometry.notchWidth + 40;
    const double height = std::max(m_geometry.notchHeight + m_geometry.top, 24.0) + 6;
    return {frame.center().x() - width / 2, frame.top(), width, height};
}

QRectF NotchIsland::openRect() const
{
    const QRectF frame = m_panel->frame();
    if (frame.isEmpty())
        return {};
    // 306 to each side of the centre, and 92 below the notch for the open row.
    return {frame.center().x() - 306, frame.top(), 612, m_geometry.notchHeight + m_geometry.top + 92};
}

void NotchIsland::watchPointer()
{
    if (m_monitor != 0)
        return;
    m_monitor = m_pointer.install([this](QPointF where) { pointerMoved(where); });
}

void NotchIsland::pointerMoved(QPointF where)
{
    // The monitor reports through the whole cycle, so the stage is tested too: outside the open
    // stage clicks go through to whatever lies below.
    const bool over = m_stage == Stage::open && openRect().contains(where);
    setHovering(over);
    m_panel->setTakesPointer(over);
}

void NotchIsland::stopWatchingPointer()
{
    if (m_monitor != 0) {
        m_pointer.remove(m_monitor);
        m_monitor = 0;
    }
    // Once the monitor is gone no move will reset these, and the panel would go on taking clicks.
    setHovering(false);
    m_panel->setTakesPointer(false);
}

// The user's actions

void NotchIsland::dismiss()
{
    // Nothing closes here: the loop in `presentNext` sees the flag and does the closing. Being
    // looked at keeps the notice from becoming unseen.
    m_lookedAt = true;
    m_dismissed = true;
    setHovering(false);
}

void NotchIsland::showInFinder()
{
    QList<QUrl> files;
    if (m_item && !m_item->sample)
        for (const HistoryEntry &entry : std::as_const(m_item->entries))
            if (!entry.undone && QFileInfo::exists(entry.to.path()))
                files.append(QUrl::fromLocalFile(entry.to.path()));
    m_lookedAt = true;
    if (!files.isEmpty())
        reveal(files);
    else
        m_parts->navigation.showWindow(SidebarItem::page(SidebarItem::Page::history));
}

void NotchIsland::showOne(const QUrl &file)
{
    m_lookedAt = true;
    if (m_item && !m_item->sample)
        reveal({file});
    else
        m_parts->navigation.showWindow(SidebarItem::page(SidebarItem::Page::history));
}

void NotchIsland::reveal(const QList<QUrl> &files) const
{
    if (!files.isEmpty())
        m_parts->showItem(files.first());
}

void NotchIsland::undo()
{
    // An undone notice has no entries, so a second undo does nothing.
    if (!m_item || m_item->entries.isEmpty())
        return;
    m_lookedAt = true;
    IslandItem undone = *m_item;
    // The sample goes through the same change of words, but its invented files are never handed to
    // the undoing.
    if (!undone.sample) {
        const HistoryEntry &first = undone.entries.first();
        // A merged notice can hold entries of several sorts; they go as one batch under the first
        // entry's id and date.
        m_parts->undoing.undo(HistoryKeeping::Batch{first.batch, first.date, undone.entries});
    }
    undone.entries.clear();
    // One file reads "Put back"; with `others` 2 it reads "Put 3 files back". Having a headline
    // also makes this a text notice, which can't merge.
    undone.headline =
        undone.others == 0 ? QStringLiteral("Put back") : QStringLiteral("Put %1 files back").arg(undone.others + 1);
    // Equal by id, count and name to the notice before, it changed all the same.
    m_item = undone;
    emit itemChanged();
    setHovering(false);
}

// Observed fields

void NotchIsland::setStage(Stage value)
{
    if (m_stage != value) {
        m_stage = value;
        emit stageChanged();
        // `shape` is worked out from the stage as well as from the height and geometry, so each of
        // their changes announces it.
        emit shapeChanged();
    }
}

void NotchIsland::setTall(bool value)
{
    if (m_tall != value) {
        m_tall = value;
        emit tallChanged();
        emit shapeChanged();
    }
}

void NotchIsland::setSpeaking(bool value)
{
    if (m_speaking != value) {
        m_speaking = value;
        emit speakingChanged();
    }
}

void NotchIsland::setHovering(bool value)
{
    if (m_hovering != value) {
        m_hovering = value;
        emit hoveringChanged();
    }
}

void NotchIsland::setGlowing(bool value)
{
    if (m_glowing != value) {
        m_glowing = value;
        emit glowingChanged();
    }
}

void NotchIsland::setItem(const std::optional<IslandItem> &value)
{
    const bool differs = m_item != value;
    // Thumbnails are replaced only when a different notice comes or goes; an update under the same
    // id keeps its pictures.
    const bool another = !m_item || !value || m_item->id != value->id;
    // Stored even when equal, since equality leaves out fields such as the entries and the
    // headline.
    m_item = value;
    if (!differs)
        return;
    if (another)
        setThumbnails(value ? IslandLines::of(*value, m_parts->preferences.islandShowsNames()).thumbnails
                            : QList<QUrl>());
    emit itemChanged();
}

void NotchIsland::setThumbnails(const QList<QUrl> &value)
{
    if (value != m_thumbnails) {
        m_thumbnails = value;
        emit thumbnailsChanged();
    }
}

QString NotchIsland::stageName() const
{
    switch (m_stage) {
    case Stage::hidden:
        return QStringLiteral("hidden");
    case Stage::working:
        return QStringLiteral("working");
    case Stage::open:
        break;
    }
    return QStringLiteral("open");
}

QVariantMap NotchIsland::shape() const
{
    const Geometry &g = m_geometry;
    const NotchShape shape = NotchShape::measure(g.notchWidth, g.notchHeight, g.hasNotch, g.capsule, g.top,
                                                 m_stage == Stage::hidden, m_tall);
    return {{QStringLiteral("width"), shape.width},
            {QStringLiteral("height"), shape.height},
            {QStringLiteral("bottomRadius"), shape.bottomRadius},
            {QStringLiteral("shoulder"), shape.shoulder},
            {QStringLiteral("top"), shape.top},
            {QStringLiteral("capsule"), shape.capsule}};
}

QVariantMap NotchIsland::lines() const
{
    // Read before `attach` or with no notice, this gives an empty map.
    if (!m_item || !m_parts)
        return {};
    const IslandLines lines = IslandLines::of(*m_item, m_parts->preferences.islandShowsNames());
    return {{QStringLiteral("headline"), lines.headline}, {QStringLiteral("name"), lines.name},
            {QStringLiteral("oldName"), lines.oldName},   {QStringLiteral("folder"), lines.folder},
            {QStringLiteral("category"), lines.category}, {QStringLiteral("undoable"), lines.undoable}};
}

} // namespace pellam
