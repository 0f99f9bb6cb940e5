// A folder card's counts, slots, menu and actions.
#include "Screens/FolderView/Card/FolderCardModel.h"

#include "Look/CountWording.h"
#include "Look/Localized.h"
#include "Model/CardGeometry.h"
#include "Model/FileManager.h"
#include "Model/FolderPages.h"
#include "Model/Preferences.h"
#include "Model/SortRuns.h"
#include "Model/SoundPlayer.h"
#include "Outside/Haptics.h"
#include "Screens/FolderView/Page/FolderViewModel.h"

#include <QFileInfo>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// How long a drag that started on a tile counts as under way.
constexpr qint64 dragWindowSeconds = 30;

// The action word is what trigger compares later, so a new entry needs a branch of the same
// spelling there.
QVariantMap entry(const QString &title, const QString &symbol, const QString &shortcut, const QString &action)
{
    return {{u"title"_s, title}, {u"symbol"_s, symbol}, {u"shortcut"_s, shortcut}, {u"action"_s, action}};
}

} // namespace

FolderCardModel::FolderCardModel(QObject *parent) : QObject(parent) {}

void FolderCardModel::setPage(FolderViewModel *page)
{
    if (page == m_page)
        return;
    m_page = page;
    follow();
}

void FolderCardModel::setCardId(const QString &id)
{
    if (id == m_cardId)
        return;
    m_cardId = id;
    // With no earlier value, refresh cannot see a turn: a card that is already done when its id
    // arrives records true and stays without a bloom.
    m_wasDone.reset();
    follow();
}

void FolderCardModel::setGrid(bool grid)
{
    if (grid == m_grid)
        return;
    m_grid = grid;
    emit changed();
}

// The card listens to the page and to its own tally; a new page or id starts over, without a bloom for the first
// value of done.
void FolderCardModel::follow()
{
    // Without this a repointed card would go on refreshing for the old page and the old tally.
    for (const auto &connection : std::as_const(m_followed))
        disconnect(connection);
    m_followed.clear();
    m_tally = nullptr;
    if (m_page && !m_cardId.isEmpty()) {
        m_tally = m_page->deck().tally(m_cardId);
        m_followed.append(connect(m_page, &FolderViewModel::changed, this, &FolderCardModel::refresh));
        m_followed.append(connect(m_tally, &CardTally::changed, this, &FolderCardModel::refresh));
    }
    // refresh ends by emitting changed, so setPage and setCardId emit nothing themselves.
    refresh();
}

// Done turning true during a sort blooms the card once: petals, the seal tap and the seal cue.
void FolderCardModel::refresh()
{
    const bool now = m_page && done();
    // Compared before the new value is stored. False then true is a turn; true then true, or no
    // earlier value, is not.
    const bool turned = m_wasDone.has_value() && !*m_wasDone && now;
    // QML may set the page and the id in either order. While one of them is missing nothing is
    // stored, since a false kept here would make the card's first real value look like a turn.
    if (m_page && !m_cardId.isEmpty())
        m_wasDone = now;
    // A turn implies a page, because now is false without one. A turn outside a sort is recorded
    // above but does not bloom later.
    if (turned && m_page->sorting()) {
        ++m_bloomed;
        const Preferences &preferences = m_page->preferences();
        Haptics::seal({preferences.trackpadTaps(), preferences.motion()}, m_page->services().now());
        m_page->sounds().play(SoundPlayer::Cue::seal, 0);
        emit bloomedChanged();
    }
    emit changed();
}

// Looks the card up on each call and returns a copy, so a method that reads several parts of it
// takes one copy and works from that.
CardModel FolderCardModel::card() const
{
    if (m_page) {
        if (auto found = m_page->board().card(m_cardId))
            return *found;
    }
    return CardModel{m_cardId, {}, {}};
}

int FolderCardModel::sortedCount() const
{
    return int(card().sorted.size());
}

int FolderCardModel::plannedCount() const
{
    return int(card().planned.size());
}

int FolderCardModel::airborne() const
{
    return m_tally ? m_tally->airborne() : 0;
}

int FolderCardModel::landings() const
{
    return m_tally ? m_tally->landings() : 0;
}

int FolderCardModel::landed() const
{
    // Sorted files include those still in flight: 5 sorted with 2 airborne gives 3. The board and
    // the tally are separate sources, so 1 sorted with 2 airborne is held at 0; tiles relies on
    // that when it uses the result as an index bound.
    return std::max(sortedCount() - airborne(), 0);
}

bool FolderCardModel::done() const
{
    const CardModel shown = card();
    // An empty card is not done: at least one file must be sorted, with none planned and none
    // still flying.
    return shown.planned.isEmpty() && !shown.sorted.isEmpty() && airborne() == 0;
}

bool FolderCardModel::counting() const
{
    // During a sort the card counts landed files even from 0. Afterwards one sorted file is
    // enough: 2 landed and 3 planned show 2, not 5.
    return (m_page && m_page->sorting()) || sortedCount() > 0;
}

bool FolderCardModel::stamping() const
{
    return m_page && m_page->sorting();
}

QString FolderCardModel::title() const
{
    if (duplicates())
        return localized(u"Duplicates"_s);
    return m_page ? card().title(m_page->preferences().settings().folderNames) : m_cardId;
}

QString FolderCardModel::symbol() const
{
    if (duplicates())
        return u"trash"_s;
    // The slash limits the match to folders inside the events folder; a name that merely starts
    // with the same letters keeps the plain folder symbol.
    if (m_cardId.startsWith(Proposal::eventsFolder + u'/'))
        return u"sparkles"_s;
    return u"folder"_s;
}

bool FolderCardModel::video() const
{
    return card().family() == u"Video"_s;
}

double FolderCardModel::slotSize() const
{
    return m_grid ? CardGeometry::gridSlot : CardGeometry::rowSlot;
}

int FolderCardModel::columns() const
{
    // Works from the width last accepted by place, which is 200 until then.
    return m_grid ? CardGeometry::gridColumns(m_width) : CardGeometry::rowSlots(m_width);
}

QVariantList FolderCardModel::tiles() const
{
    const CardModel shown = card();
    const int all = int(shown.planned.size() + shown.sorted.size());
    const int arrived = landed();
    const int count =
        CardGeometry::shownSlots(m_grid ? CardGeometry::Kind::grid : CardGeometry::Kind::row, m_width, all);
    QVariantList made;
    // With 3 sorted, 1 of them airborne, 2 planned and 6 slots: all is 5 and arrived is 2. Slots 0
    // and 1 are landed, 2 and 3 show planned files 0 and 1, slot 4 is empty but filled for the
    // file in flight, and slot 5 is empty and unfilled.
    for (int index = 0; index < count; ++index) {
        QVariantMap slot{{u"filled"_s, index < all}};
        if (index < arrived) {
            slot.insert(u"kind"_s, u"landed"_s);
            slot.insert(u"url"_s, QUrl::fromLocalFile(shown.sorted.at(index).id.path()));
        } else if (index - arrived < shown.planned.size()) {
            slot.insert(u"kind"_s, u"waiting"_s);
            slot.insert(u"url"_s, QUrl::fromLocalFile(shown.planned.at(index - arrived).original().path()));
        } else {
            slot.insert(u"kind"_s, u"empty"_s);
        }
        made.append(slot);
    }
    return made;
}

bool FolderCardModel::focused() const
{
    return m_page && m_page->folderPages().focusedCard() == m_cardId;
}

QString FolderCardModel::accessibleLabel() const
{
    const int all = total();
    // Speaks the total of sorted and planned files, not count, which leaves out planned files
    // while counting.
    return title() + u", "_s + CountWording::counted(all, u"%lld files"_s);
}

QString FolderCardModel::accessibleHint() const
{
    return localized(u"Shows the files for this folder"_s);
}

std::optional<FileUrl> FolderCardModel::selectedFolder() const
{
    return m_page ? m_page->selectedFolder() : std::nullopt;
}

// The card's own place on disk, never a path built from its id: the user may have renamed the default folder.
std::optional<QString> FolderCardModel::destination() const
{
    const CardModel shown = card();
    QString folder;
    // A sorted file's id is where it lies now, so it wins over a planned target, whose folder may
    // not exist yet.
    if (!shown.sorted.isEmpty())
        folder = shown.sorted.first().id.parent().path();
    else if (!shown.planned.isEmpty())
        folder = shown.planned.first().target().parent().path();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return std::nullopt;
    return folder;
}

QVariantList FolderCardModel::menu() const
{
    QVariantList made{entry(localized(u"Open Card"_s), u"rectangle.expand.vertical"_s, u"Return"_s, u"open"_s)};
    // Without a selected folder trigger runs nothing but open, so nothing else is offered.
    if (!selectedFolder())
        return made;
    if (destination())
        made.append(entry(localized(u"Open in File Manager"_s), u"folder"_s, u"Ctrl+O"_s, u"showFolder"_s));
    const int planned = plannedCount();
    // Returns before the divider, so the menu does not end in an empty section.
    if (planned == 0)
        return made;
    made.append(QVariantMap{{u"divider"_s, true}});
    made.append(entry(CountWording::counted(planned, u"Sort Just These %lld"_s), u"arrow.down.to.line"_s, QString(),
                      u"sort"_s));
    made.append(entry(localized(u"Leave These Where They Are"_s), u"hand.raised"_s, QString(), u"leave"_s));
    return made;
}

void FolderCardModel::open()
{
    if (m_page)
        m_page->folderPages().setOpenGroup(m_cardId);
}

void FolderCardModel::trigger(const QString &action)
{
    if (action == u"open"_s)
        return open();
    // A folder here also proves there is a page, which is why the branches below use m_page
    // without testing it.
    const auto folder = selectedFolder();
    if (!folder)
        return;
    if (action == u"showFolder"_s) {
        // Checked again at the click: only an existing directory is opened, never a file's handler.
        if (const auto place = destination())
            FileManager::showFolder(QUrl::fromLocalFile(*place), m_page->services().fileManager);
    } else if (action == u"sort"_s) {
        m_page->sortRuns().sort(card().planned, *folder);
    } else if (action == u"leave"_s) {
        // The loop holds its own copy of the card, so a skip that changes the board does not
        // disturb it.
        for (const Proposal &proposal : card().planned)
            m_page->folderPages().skip(proposal, *folder);
    }
}

void FolderCardModel::place(const QRectF &frame)
{
    if (!m_page || m_cardId.isEmpty())
        return;
    // The deck gets each frame, even one whose width changes too little to matter below.
    m_page->deck().placeCard(m_cardId, frame, m_grid ? CardGeometry::Kind::grid : CardGeometry::Kind::row);
    // Measured from the last accepted width, so small steps add up: from 200, a width of 200.4 is
    // ignored, but 200.8 is then taken.
    if (std::abs(frame.width() - m_width) > 0.5) {
        m_width = frame.width();
        emit changed();
    }
}

void FolderCardModel::dragEntered()
{
    // The duplicates card does not light up, even for a drag from inside the application.
    const bool lit = m_page && m_page->folderPages().draggingInside() && !duplicates();
    if (lit == m_receiving)
        return;
    m_receiving = lit;
    emit changed();
}

void FolderCardModel::dragLeft()
{
    if (!m_receiving)
        return;
    m_receiving = false;
    emit changed();
}

bool FolderCardModel::drop(const QList<QUrl> &urls)
{
    // Comes first because a drop ends the drag; otherwise the early return below would leave the
    // card lit.
    dragLeft();
    const auto folder = selectedFolder();
    if (!folder)
        return false;
    QList<FileUrl> files;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(FileUrl::fromPath(url.toLocalFile()));
    }
    return m_page->folderPages().move(files, m_cardId, *folder);
}

void FolderCardModel::dragStarted()
{
    // Hands over an end moment on the page's clock, 30 seconds ahead, which dragEntered later
    // depends on through draggingInside.
    if (m_page)
        m_page->folderPages().setDraggingInside(m_page->services().now().addSecs(dragWindowSeconds));
}

} // namespace pellam
