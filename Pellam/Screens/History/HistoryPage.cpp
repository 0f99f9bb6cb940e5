// The History page's cards and rows, and its actions on the model.
#include "Screens/History/HistoryPage.h"

#include "Screens/History/BatchCard.h"
#include "Screens/History/HistoryRow.h"

#include "Model/CloserLooks.h"
#include "Model/FileMenu.h"
#include "Model/Navigation.h"
#include "Model/SidebarItem.h"
#include "Model/Undoing.h"

#include "Look/Localized.h"

#include <QClipboard>
#include <QGuiApplication>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {

// The names under which a card's values reach the page. card() fills a map with these same names,
// so a role added or renamed here has to change there too.
const QByteArrayList cardRoles{"key",   "title",    "countLine", "anyLeft", "slot",
                               "count", "expanded", "showAll",   "footer",  "rows"};
// The same pact for the rows inside a card, filled by rowsOf().
const QByteArrayList rowRoles{"key",         "oldName", "before", "marked", "after", "accented",
                              "nameChanged", "moved",   "folder", "undone", "tile",  "undoHelp"};

// The page compares these words as text, so they are part of its contract. The switch has no
// default, which lets the compiler point out a new slot that lacks a word; a value outside the
// enum gives an empty string.
QString slotName(BatchCard::Slot slot)
{
    switch (slot) {
    case BatchCard::Slot::undone:
        return u"undone"_s;
    case BatchCard::Slot::puttingBack:
        return u"puttingBack"_s;
    case BatchCard::Slot::undo:
        return u"undo"_s;
    }
    return {};
}

} // namespace

// Services() brings the default clock, the system's current time.
HistoryPage::HistoryPage(Parts parts) : HistoryPage(std::move(parts), Services()) {}

// The initialisers read m_parts and m_services, not the parameters, which have been moved from by
// then. That works because both members are declared before m_cards and m_exports. The exports are
// a child of the page and go with it.
HistoryPage::HistoryPage(Parts parts, Services services, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_services(std::move(services)),
      m_cards(std::make_unique<RowList>(cardRoles)),
      m_exports(new HistoryExports(
          {m_parts.historyKeeping, m_parts.saver, m_parts.tell, m_parts.showItem, m_services.now}, this))
{
    // Two signals, one full refresh: an undo that begins or ends can change a card's slot while
    // the history itself stays as it was.
    connect(&m_parts.historyKeeping, &HistoryKeeping::historyChanged, this, &HistoryPage::refresh);
    connect(&m_parts.undoing, &Undoing::undoingChanged, this, &HistoryPage::refresh);
    // Batches that are already there announce nothing, so the first cards have to be read by hand.
    refresh();
}

HistoryPage::~HistoryPage()
{
    // The cards' views go before the rows they show.
    m_cards.reset();
    // The row lists are made without a parent, so the page owns them and deletes them here.
    qDeleteAll(m_rows);
}

RowList *HistoryPage::rows(const QUuid &batch) const
{
    return m_rows.value(batch);
}

bool HistoryPage::empty() const
{
    return m_empty;
}

QVariantMap HistoryPage::texts()
{
    const auto text = [](const QString &english) { return QVariant(localized(english)); };
    return {
        {u"emptyBefore"_s, text(u"Nothing here "_s)},
        {u"emptyAccent"_s, text(u"yet"_s)},
        {u"emptyLine"_s, text(u"When Quillory renames or moves a file, it shows up here, with a way to undo it."_s)},
        {u"titleBefore"_s, text(u"Every file, "_s)},
        {u"titleAccent"_s, text(u"sorted"_s)},
        {u"titleLine"_s, text(u"Undo puts files back where they were, with their old names."_s)},
        {u"clear"_s, text(u"Clear History"_s)},
        {u"clearHelp"_s, text(u"Forget past changes. Files stay where they are."_s)},
        {u"undo"_s, text(u"Undo"_s)},
        {u"undone"_s, text(u"Undone"_s)},
        {u"puttingBack"_s, text(u"Putting back\u2026"_s)},
        {u"showAll"_s, text(u"Show all "_s)},
        {u"fileMap"_s, text(u"Every file in the File Map"_s)},
        {u"movedBack"_s, text(u"moved back"_s)},
        {u"why"_s, text(u"Why This Name?"_s)},
        {u"copyName"_s, text(u"Copy Name"_s)},
        {u"putBack"_s, text(u"Put Back Where It Was"_s)},
    };
}

QString HistoryPage::windowTitle()
{
    return localized(u"History"_s) + u" \u2014 "_s +
           localized(u"Every change Quillory made. Undo puts files back where they were."_s);
}

QObject *HistoryPage::fileMenu() const
{
    return m_parts.fileMenu;
}

// Works the cards out afresh from the model each time, in three steps: build the maps, hand them
// to m_cards, then drop the row lists that no card shows now. The clock is read once, so the
// cards' relative dates are measured from the same moment.
void HistoryPage::refresh()
{
    const QList<HistoryKeeping::Batch> &all = m_parts.historyKeeping.batches();
    const QSet<QUuid> &undoing = m_parts.undoing.undoing();
    const QDateTime now = m_services.now();
    QList<QVariantMap> cards;
    QSet<QUuid> shown;
    // Batches past BatchCard::mostCards get no card but stay in the history, and batch() still
    // finds them by id.
    for (qsizetype n = 0; n < std::min(all.size(), BatchCard::mostCards); ++n) {
        cards.append(card(all[n], undoing, now));
        shown.insert(all[n].id);
    }
    m_cards->update(cards);
    // Rows of cards that went go after their cards' views.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (shown.contains(it.key())) {
            ++it;
        } else {
            // The list is deleted from the event loop, not at once, so a view still letting go of
            // it in this turn has a live object.
            it.value()->deleteLater();
            // A batch that comes back later starts collapsed.
            m_expanded.remove(it.key());
            // erase() returns the next entry, so this branch must not advance the iterator as
            // well.
            it = m_rows.erase(it);
        }
    }
    // Told only when the answer flips, and after the cards are in step, so whoever hears it finds
    // the new cards.
    if (m_empty != all.isEmpty()) {
        m_empty = all.isEmpty();
        emit emptyChanged();
    }
}

// Gives one card's values and, on the way, creates or updates the batch's list in m_rows, so it
// isn't a plain read.
QVariantMap HistoryPage::card(const HistoryKeeping::Batch &batch, const QSet<QUuid> &undoing, const QDateTime &now)
{
    const bool expanded = m_expanded.contains(batch.id);
    // A reference into the hash: a batch seen for the first time gets a null entry, and the list
    // made below is stored straight into it. Nothing may be added to m_rows while the reference is
    // in use.
    RowList *&rows = m_rows[batch.id];
    if (!rows)
        rows = new RowList(rowRoles);
    // An existing list is updated in place. The card then carries the same pointer as before,
    // which is how its view and delegates survive a refresh.
    rows->update(rowsOf(batch, expanded));
    const qsizetype count = batch.entries.size();
    return {
        {u"key"_s, batch.id.toString(QUuid::WithoutBraces)},
        {u"title"_s, BatchCard::relativeDate(batch.date, now)},
        {u"countLine"_s, BatchCard::countLine(count, batch.date)},
        {u"anyLeft"_s, BatchCard::anyLeft(batch)},
        {u"slot"_s, slotName(BatchCard::slot(batch, undoing))},
        {u"count"_s, count},
        {u"expanded"_s, expanded},
        {u"showAll"_s, BatchCard::offersShowAll(count, expanded)},
        {u"footer"_s, BatchCard::hasFooter(count, expanded)},
        {u"rows"_s, QVariant::fromValue(static_cast<QObject *>(rows))},
    };
}

QList<QVariantMap> HistoryPage::rowsOf(const HistoryKeeping::Batch &batch, bool expanded)
{
    QList<QVariantMap> rows;
    const qsizetype shown = BatchCard::rowsShown(batch.entries.size(), expanded);
    rows.reserve(shown);
    for (qsizetype n = 0; n < shown; ++n) {
        const HistoryEntry &entry = batch.entries[n];
        const QString oldName = HistoryRow::oldName(entry);
        // The new name is shown even after an undo; `undone` only takes the accent away.
        const HistoryRow::Changed changed = HistoryRow::changed(oldName, HistoryRow::newName(entry), entry.undone);
        // `folder` names the destination whether or not the file was put back, while `tile`
        // follows the file: its `to` at first, its `from` once undone.
        rows.append({
            {u"key"_s, entry.id.toString(QUuid::WithoutBraces)},
            {u"oldName"_s, oldName},
            {u"before"_s, changed.before},
            {u"marked"_s, changed.marked},
            {u"after"_s, changed.after},
            {u"accented"_s, changed.accented},
            {u"nameChanged"_s, HistoryRow::nameChanged(entry)},
            {u"moved"_s, HistoryRow::moved(entry)},
            {u"folder"_s, entry.to.parent().fileName()},
            {u"undone"_s, entry.undone},
            {u"tile"_s, QUrl::fromLocalFile(HistoryRow::currentPlace(entry).path())},
            {u"undoHelp"_s, localized(u"Put this file back where it was, as \u201c%1\u201d"_s).arg(oldName)},
        });
    }
    return rows;
}

// The result points into the model's own list and holds only until the batches are built again.
// Text that isn't an id parses to the null id, which finds nothing among batches with real ids.
const HistoryKeeping::Batch *HistoryPage::batch(const QString &id) const
{
    const QUuid wanted = QUuid::fromString(id);
    for (const HistoryKeeping::Batch &each : m_parts.historyKeeping.batches()) {
        if (each.id == wanted)
            return &each;
    }
    return nullptr;
}

// Returns a copy, unlike batch(), so callers may change the history while they hold it.
std::optional<HistoryEntry> HistoryPage::entry(const QString &id) const
{
    const QUuid wanted = QUuid::fromString(id);
    for (const HistoryEntry &each : m_parts.historyKeeping.history()) {
        if (each.id == wanted)
            return each;
    }
    return std::nullopt;
}

void HistoryPage::undoBatch(const QString &id)
{
    // A copy: the batches are built again as soon as the history changes.
    if (const HistoryKeeping::Batch *found = batch(id))
        m_parts.undoing.undo(HistoryKeeping::Batch(*found));
}

void HistoryPage::undoEntry(const QString &id)
{
    if (const auto found = entry(id))
        m_parts.undoing.undo(*found);
}

void HistoryPage::showAll(const QString &id)
{
    const HistoryKeeping::Batch *found = batch(id);
    if (!found || m_expanded.contains(found->id))
        return;
    // Set before the refresh, because card() reads m_expanded to decide how many rows to list.
    m_expanded.insert(found->id);
    m_parts.withSpring("settle", [this] { refresh(); });
}

void HistoryPage::showFileMap()
{
    m_parts.navigation.setSelection(SidebarItem::page(SidebarItem::Page::fileMap));
}

// The cards aren't touched here; the keeper's historyChanged is what brings refresh().
void HistoryPage::clearHistory()
{
    m_parts.withSpring("settle", [this] { m_parts.historyKeeping.clearHistory(); });
}

void HistoryPage::look(const QString &id)
{
    if (const auto found = entry(id))
        m_parts.closerLooks.preview(HistoryRow::currentPlace(*found), {}, std::nullopt);
}

void HistoryPage::explain(const QString &id)
{
    if (const auto found = entry(id))
        m_parts.closerLooks.explain(HistoryRow::currentPlace(*found));
}

// Copies the name the file has now: for "scan.pdf" renamed to "Lease.pdf" that is "Lease.pdf", and
// after an undo "scan.pdf".
void HistoryPage::copyName(const QString &id)
{
    const auto found = entry(id);
    if (!found)
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(HistoryRow::currentPlace(*found).fileName());
}

} // namespace pellam
