// The panel's counts, texts and commands: counts and texts read from the model when asked for, lists kept in step.
#include "Screens/Panel/MenuBarPanel.h"

#include "Look/AppLogging.h"
#include "Look/CountWording.h"
#include "Look/Localized.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/SearchEntry.h"
#include "Model/SortRuns.h"
#include "Model/Undoing.h"
#include "Model/WatchedFolders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaEnum>

namespace pellam {
namespace {

// The file's name without its last extension; a name that starts with its only dot keeps it (".profile").
QString withoutExtension(const QString &path)
{
    // "march.tar.gz" gives "march.tar". The test is for a dot past position 0, so a name with no
    // dot (-1) and one that only starts with a dot (0) both come back whole.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

// Fills both lists once from the model as it stands, then leaves the signals to keep them in step.
// The names given to each list here are the keys its update method writes into every row, so a key
// added in one place must be added in the other.
MenuBarPanel::MenuBarPanel(Parts parts, Services services, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_services(std::move(services)),
      m_justSorted({"entryId", "tile", "name", "folder", "help"}, this),
      m_rows({"key", "title", "symbol", "available"}, this)
{
    // Calling an empty std::function throws, so a caller that gives no way to quit gets the
    // application's own, and choose() can call it unchecked.
    if (!m_services.quit)
        m_services.quit = [] { QCoreApplication::quit(); };
    updateJustSorted();
    updateRows();
    // The same change touches two separate numbers: the review row's count comes from SortRuns,
    // while pending() sums over the folder pages. The row is rebuilt here, but the pending count
    // is only announced and read again by its binding.
    connect(&m_parts.folderPages, &FolderPages::statesChanged, this, &MenuBarPanel::updateRows);
    connect(&m_parts.folderPages, &FolderPages::statesChanged, this, &MenuBarPanel::pendingChanged);
    // The review row counts one watched folder: a folder watched or let go may change which.
    connect(&m_parts.watchedFolders, &WatchedFolders::foldersChanged, this, &MenuBarPanel::updateRows);
    // An undone entry leaves both the short list and the week's count, so a change of history has
    // to renew both.
    connect(&m_parts.historyKeeping, &HistoryKeeping::historyChanged, this, &MenuBarPanel::updateJustSorted);
    connect(&m_parts.historyKeeping, &HistoryKeeping::historyChanged, this, &MenuBarPanel::weekChanged);
    connect(&m_parts.preferences, &Preferences::settingsChanged, this, &MenuBarPanel::automaticChanged);
}

// Reads the history from its end, where the newest entries are expected, and stops at three kept
// or sixty looked at, whichever comes first. An empty history gives an empty list.
QList<HistoryEntry> MenuBarPanel::justSorted(const QList<HistoryEntry> &history, const QDateTime &now)
{
    const qint64 after = now.toMSecsSinceEpoch() - justSortedSeconds * 1000;
    QList<HistoryEntry> kept;
    // With 100 entries the walk covers indexes 99 down to 40. With 10 the subtraction gives -50,
    // which is raised to 0 so that the index stays inside the list.
    const qsizetype first = std::max<qsizetype>(0, history.size() - justSortedLookedAt);
    for (qsizetype index = history.size() - 1; index >= first && kept.size() < justSortedKept; --index) {
        const HistoryEntry &entry = history[index];
        // The comparison is strict: an entry 86,400,000 ms old is dropped, one a millisecond
        // younger is kept. An undone entry is passed over but still uses up one of the sixty
        // places.
        if (!entry.undone && entry.date.toMSecsSinceEpoch() > after)
            kept.append(entry);
    }
    return kept;
}

int MenuBarPanel::sortedThisWeek(const QList<HistoryEntry> &history, const QDateTime &now,
                                 const Reminders::Calendar &calendar)
{
    const QDateTime start = calendar.weekStart(now);
    // If the calendar can't give a valid start, the count begins at the present moment, which
    // leaves out everything already sorted instead of counting the whole history.
    const qint64 from = start.isValid() ? start.toMSecsSinceEpoch() : now.toMSecsSinceEpoch();
    int count = 0;
    // Each comparison adds 0 or 1. The whole history is read, without the sixty-entry limit of
    // justSorted(), and an entry dated exactly at the week's start counts.
    for (const HistoryEntry &entry : history)
        count += !entry.undone && entry.date.toMSecsSinceEpoch() >= from;
    return count;
}

QString MenuBarPanel::waitingCaption(int pending)
{
    return CountWording::forCount(pending, QStringLiteral("files waiting"));
}

QString MenuBarPanel::reviewTitle(int pending)
{
    if (pending == 0)
        return localized(QStringLiteral("Nothing waiting for review"));
    return CountWording::counted(pending, QStringLiteral("Review %lld suggestions…"));
}

QString MenuBarPanel::autoSortSubtitle(bool automatic)
{
    return localized(automatic ? QStringLiteral("New files, as they arrive")
                               : QStringLiteral("New files wait for you"));
}

int MenuBarPanel::pending() const
{
    return m_parts.folderPages.pendingCount();
}

int MenuBarPanel::week() const
{
    // The clock and the calendar are asked at each read, so nothing stored can go stale. A new
    // week sends no signal of its own, which is why refresh() announces the count again.
    return sortedThisWeek(m_parts.historyKeeping.history(), m_services.now(), m_services.calendar());
}

QString MenuBarPanel::weekCaption() const
{
    return localized(QStringLiteral("sorted this week"));
}

QString MenuBarPanel::searchPrompt() const
{
    return localized(QStringLiteral("Find a file by what it is"));
}

void MenuBarPanel::setQuestion(const QString &value)
{
    // Setting the same text again emits nothing, so a field bound in both directions doesn't
    // answer its own change.
    if (value == m_question)
        return;
    m_question = value;
    emit questionChanged();
}

bool MenuBarPanel::automatic() const
{
    return m_parts.preferences.settings().automatic;
}

void MenuBarPanel::setAutomatic(bool on)
{
    // The settings are written as a whole, so they are copied first and one field is changed,
    // which keeps the others as they were. automaticChanged isn't emitted here: it follows from
    // the preferences' settingsChanged.
    PellamSettings settings = m_parts.preferences.settings();
    settings.automatic = on;
    m_parts.preferences.setSettings(settings);
}

QString MenuBarPanel::autoSortTitle() const
{
    return localized(QStringLiteral("Auto-sort"));
}

QString MenuBarPanel::autoSortSymbol() const
{
    return automatic() ? QStringLiteral("bolt.fill") : QStringLiteral("bolt");
}

QString MenuBarPanel::justSortedHeading() const
{
    return localized(QStringLiteral("Just sorted"));
}

QString MenuBarPanel::undoTitle() const
{
    return localized(QStringLiteral("Undo"));
}

QList<HistoryEntry> MenuBarPanel::justSorted() const
{
    return justSorted(m_parts.historyKeeping.history(), m_services.now());
}

void MenuBarPanel::updateJustSorted()
{
    QList<QVariantMap> rows;
    for (const HistoryEntry &entry : justSorted()) {
        // A file now at /home/me/Bills/march.pdf shows the name "march" and the folder "Bills",
        // the last part of its parent's path. The help text names the file as it was called before
        // the move, extension included.
        rows.append(QVariantMap{
            {QStringLiteral("entryId"), entry.id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("tile"), QUrl::fromLocalFile(entry.to.path())},
            {QStringLiteral("name"), withoutExtension(entry.to.path())},
            {QStringLiteral("folder"), QFileInfo(QFileInfo(entry.to.path()).path()).fileName()},
            {QStringLiteral("help"), localized(QStringLiteral("Put it back where it was, as “%1”"))
                                         .arg(QFileInfo(entry.from.path()).fileName())},
        });
    }
    m_justSorted.update(rows);
}

int MenuBarPanel::reviewCount() const
{
    return m_parts.sortRuns.reviewCount();
}

void MenuBarPanel::updateRows()
{
    const int waiting = reviewCount();
    // The key is the enum value's own name, so Row::history becomes "history". Renaming a value in
    // Row therefore changes the key the view receives.
    const auto row = [](Row key, const QString &title, const char *symbol, bool available = true) {
        return QVariantMap{
            {QStringLiteral("key"), QString::fromLatin1(QMetaEnum::fromType<Row>().valueToKey(int(key)))},
            {QStringLiteral("title"), title},
            {QStringLiteral("symbol"), QString::fromLatin1(symbol)},
            {QStringLiteral("available"), available}};
    };
    // The rows stand in the order of Row, so a row's position is also the number choose() takes.
    // The review row stays in place at zero and is only marked unavailable, which keeps the other
    // positions fixed.
    m_rows.update({row(Row::review, reviewTitle(waiting), "tray.full", waiting > 0),
                   row(Row::open, localized(QStringLiteral("Open Quillory")), "macwindow"),
                   row(Row::history, localized(QStringLiteral("History")), "clock.arrow.circlepath"),
                   row(Row::settings, localized(QStringLiteral("Settings…")), "gearshape"),
                   row(Row::quit, localized(QStringLiteral("Quit Quillory")), "power")});
}

void MenuBarPanel::refresh()
{
    // Time alone can drop an entry from the list or begin a new week, and no model signal tells of
    // either.
    updateJustSorted();
    updateRows();
    emit weekChanged();
}

void MenuBarPanel::find()
{
    const QString text = m_question.trimmed();
    if (text.isEmpty())
        return;
    // The trimmed copy was taken before this, so emptying the field at the end can't touch the
    // text being searched.
    emit closeRequested();
    m_parts.navigation.showWindow(std::nullopt);
    m_parts.searchEntry.setSearchText(text);
    setQuestion(QString());
}

void MenuBarPanel::choose(int row)
{
    // Row::quit must stay the last value, because it is the upper bound: a row added after it
    // would be refused here. The review count is read afresh, so a row drawn as available does
    // nothing if its proposals have gone since.
    if (row < 0 || row > int(Row::quit) || (Row(row) == Row::review && reviewCount() == 0))
        return;
    emit closeRequested();
    switch (Row(row)) {
    case Row::review:
        m_parts.sortRuns.reviewWaitingChanges();
        break;
    case Row::open:
        m_parts.navigation.showWindow(std::nullopt);
        break;
    case Row::history:
        m_parts.navigation.showWindow(SidebarItem::page(SidebarItem::Page::history));
        break;
    case Row::settings:
        m_parts.navigation.showSettings(std::nullopt);
        break;
    case Row::quit:
        m_services.quit();
        break;
    }
}

void MenuBarPanel::undo(const QString &id)
{
    const QUuid wanted(id);
    // The list is worked out again at the press, so an entry undone or grown too old since its row
    // was drawn isn't found and nothing happens. The loop walks its own copy, which a change of
    // history during the undo doesn't alter.
    for (const HistoryEntry &entry : justSorted()) {
        if (entry.id == wanted) {
            m_parts.undoing.undo(entry);
            return;
        }
    }
}

} // namespace pellam
