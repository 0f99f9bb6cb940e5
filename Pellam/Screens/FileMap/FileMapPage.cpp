// The File Map page's rules.
#include "Screens/FileMap/FileMapPage.h"

#include "Look/Localized.h"
#include "Look/NameOrder.h"
#include "Model/CloserLooks.h"
#include "Model/Consent.h"
#include "Model/Undoing.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

using Column = FileMapTable::Column;

// The papers whose key details the page reads.
bool paper(const HistoryEntry &entry)
{
    // An entry without a category is no paper; the test comes first because reading an empty
    // optional is undefined.
    return entry.category &&
           (*entry.category == FileCategory::invoice || *entry.category == FileCategory::receipt ||
            *entry.category == FileCategory::bankStatement || *entry.category == FileCategory::taxDocument);
}

// Returns a reference into the row, so the row must outlive its use. Columns without a case of
// their own fall back to the name; sorted() handles the date column before it gets here.
const QString &key(const FileMapRow &row, Column column)
{
    switch (column) {
    case Column::was:
        return row.was;
    case Column::from:
        return row.from;
    case Column::nowIn:
        return row.nowIn;
    default:
        return row.name;
    }
}

QList<FileUrl> places(const QList<FileMapRow> &rows)
{
    QList<FileUrl> files;
    files.reserve(rows.size());
    for (const FileMapRow &row : rows)
        files.append(row.current());
    return files;
}

} // namespace

// The table asks for details and selection through callbacks on this page, so it holds no copies.
// In return, whoever changes either must call refreshCells(). Its clock and calendar come from
// m_services, as the parameter has already been moved from.
FileMapPage::FileMapPage(Parts parts, Services services, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_services(std::move(services)),
      m_table(std::make_unique<FileMapTable>(FileMapTable::Sources{
          [this]() -> const QHash<FileUrl, KeyDetails> & { return m_details; },
          [this](const QUuid &row) { return m_selection.contains(row); },
          m_services.now,
          m_services.calendar,
      }))
{
    connect(&m_parts.fileMap, &FileMap::forgotten, this, &FileMapPage::refresh);
    refresh();
}

FileMapPage::~FileMapPage()
{
    // The details task ends at its next answer.
    ++m_generation;
}

// A row must pass all three tests. The folder has to match exactly, while the search is a
// case-blind part of the name, the old name or the present folder. An empty folder or search lets
// everything through.
bool FileMapPage::passes(const FileMapRow &row, bool showsPutBack, const QString &folder, const QString &search)
{
    if (row.entry.undone && !showsPutBack)
        return false;
    if (!folder.isEmpty() && row.nowIn != folder)
        return false;
    return search.isEmpty() || row.name.contains(search, Qt::CaseInsensitive) ||
           row.was.contains(search, Qt::CaseInsensitive) || row.nowIn.contains(search, Qt::CaseInsensitive);
}

// Sorts a list of indexes and moves the rows once at the end. Descending swaps the operands
// instead of reversing the result, so rows with equal keys keep their given order in both
// directions.
QList<FileMapRow> FileMapPage::sorted(QList<FileMapRow> rows, Column column, bool ascending)
{
    std::vector<int> order(size_t(rows.size()));
    for (size_t index = 0; index < order.size(); ++index)
        order[index] = int(index);
    if (column == Column::when) {
        std::ranges::stable_sort(order, [&](int a, int b) {
            return ascending ? rows[a].date() < rows[b].date() : rows[b].date() < rows[a].date();
        });
    } else {
        QStringList keys;
        keys.reserve(rows.size());
        for (const FileMapRow &row : rows)
            keys.append(key(row, column));
        // The ranks are worked out once for the whole column, so each comparison in the sort is
        // between two integers instead of two names.
        const std::vector<int> ranks = NameOrder::ranks(keys);
        std::ranges::stable_sort(order,
                                 [&](int a, int b) { return ascending ? ranks[a] < ranks[b] : ranks[b] < ranks[a]; });
    }
    QList<FileMapRow> result;
    result.reserve(rows.size());
    // Each index occurs once in the order, so no row is read after it has been moved.
    for (int index : order)
        result.append(std::move(rows[index]));
    return result;
}

QList<std::pair<QString, int>> FileMapPage::folderCounts(const QList<FileMapRow> &rows)
{
    QHash<QString, int> counts;
    for (const FileMapRow &row : rows) {
        // Rows put back do not count, so a folder whose rows are all put back is missing from the
        // list.
        if (!row.entry.undone)
            ++counts[row.nowIn];
    }
    QList<std::pair<QString, int>> folders;
    folders.reserve(counts.size());
    for (auto folder = counts.cbegin(); folder != counts.cend(); ++folder)
        folders.append({folder.key(), folder.value()});
    // Largest count first, then by name: Taxes 5, Bills 2, Trips 2. The tie-break matters because
    // a hash gives its keys in no fixed order.
    std::ranges::sort(folders, [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return folders;
}

QString FileMapPage::putBackText(int count)
{
    return count < 2 ? localized(u"Put Back"_s) : localized(u"Put Back %1 Files"_s).arg(count);
}

void FileMapPage::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    // Filtering works on m_ordered, which is already sorted, so a change of search needs no new
    // sort.
    m_search = text;
    showRows();
}

void FileMapPage::setShowsPutBack(bool shows)
{
    if (shows == m_showsPutBack)
        return;
    m_showsPutBack = shows;
    showRows();
}

QString FileMapPage::countLine() const
{
    // Both numbers come from all rows that are not put back, so the search and the chosen folder
    // do not change them.
    return localized(
               u"%1 files in %2 folders. Search, pick a folder, and put any file back where it was, one at a time "
               "or several at once."_s)
        .arg(m_active)
        .arg(m_folders.size());
}

QVariantList FileMapPage::picks() const
{
    // The first pick has an empty key, which stands for no folder filter. Passing it to choose()
    // ends with an empty m_folder whether or not a folder was chosen before.
    QVariantList picks{QVariantMap{{u"name"_s, localized(u"All folders"_s)},
                                   {u"key"_s, QString()},
                                   {u"count"_s, m_active},
                                   {u"chosen"_s, m_folder.isEmpty()}}};
    for (const auto &[name, count] : m_folders) {
        picks.append(
            QVariantMap{{u"name"_s, name}, {u"key"_s, name}, {u"count"_s, count}, {u"chosen"_s, name == m_folder}});
    }
    return picks;
}

QString FileMapPage::emptyLine() const
{
    // Tells a history with no rows at all from rows that the filters hide.
    if (!m_shown.isEmpty())
        return {};
    return m_all.isEmpty() ? localized(u"Files appear here once Quillory has sorted some."_s)
                           : localized(u"Nothing matches."_s);
}

QVariantMap FileMapPage::texts()
{
    const auto text = [](const QString &english) { return QVariant(localized(english)); };
    return {
        {u"titleBefore"_s, text(u"Where every file "_s)},
        {u"titleAccent"_s, text(u"went"_s)},
        {u"searchPrompt"_s, text(u"Find a file or folder"_s)},
        {u"showPutBack"_s, text(u"Show files put back"_s)},
        {u"putBackHelp"_s, text(u"Each goes back where it was, with its old name"_s)},
        {u"export"_s, text(u"Export\u2026"_s)},
        {u"exportHelp"_s, text(u"Every file shown, with its key details, as a spreadsheet (CSV)"_s)},
        {u"putBack"_s, text(u"Put Back"_s)},
        {u"openHere"_s, text(u"Open Here"_s)},
        {u"showInFinder"_s, text(u"Show in Finder"_s)},
    };
}

void FileMapPage::refresh()
{
    // The order counts: the total, the folder list and the sorted rows are all derived from m_all,
    // so it must be replaced before them.
    m_all = m_parts.fileMap.rows();
    m_active = int(std::ranges::count_if(m_all, [](const FileMapRow &row) { return !row.entry.undone; }));
    m_folders = folderCounts(m_all);
    emit rowsChanged();
    order();
    // A refresh that leaves the number of rows as it was, as when a row is marked put back, starts
    // no new reading.
    if (m_all.size() != m_loadedFor)
        startDetails();
}

void FileMapPage::order()
{
    m_ordered = sorted(m_all, m_sortColumn, m_ascending);
    showRows();
}

void FileMapPage::showRows()
{
    m_shown.clear();
    for (const FileMapRow &row : m_ordered) {
        if (passes(row, m_showsPutBack, m_folder, m_search))
            m_shown.append(row);
    }
    // Row numbers that the view passes back are indexes into m_shown, so the table must get the
    // same list in the same order.
    m_table->setRows(m_shown);
    emit shownChanged();
    // The selected ids have not changed, but targets() counts just those that are shown, so its
    // answer may have.
    emit selectionChanged();
}

void FileMapPage::choose(const QString &folder)
{
    // Choosing the folder that is already chosen lifts the filter.
    m_folder = folder == m_folder ? QString() : folder;
    showRows();
}

void FileMapPage::sortBy(int column)
{
    // The put-back column and anything after it cannot be sorted by; this relies on the sortable
    // columns coming first in the enum.
    if (column < 0 || column >= int(Column::putBack))
        return;
    if (Column(column) == m_sortColumn) {
        m_ascending = !m_ascending;
    } else {
        m_sortColumn = Column(column);
        // A newly picked column starts ascending, except the date, which starts with the newest
        // row on top.
        m_ascending = m_sortColumn != Column::when;
    }
    order();
}

void FileMapPage::select(int row, int modifiers)
{
    if (row < 0 || row >= m_shown.size())
        return;
    const QUuid id = m_shown[row].id();
    // A range replaces the selection and leaves the anchor, so the next one starts from the same
    // row. With the anchor at row 2, a Shift-click on 5 selects 2 to 5, and one on 1 then selects
    // 1 and 2. If the anchor's row is no longer shown, the range is the clicked row alone.
    if (modifiers & Qt::ShiftModifier && m_anchor) {
        int from = row;
        for (int index = 0; index < m_shown.size(); ++index) {
            if (m_shown[index].id() == *m_anchor)
                from = index;
        }
        m_selection.clear();
        for (int index = std::min(from, row); index <= std::max(from, row); ++index)
            m_selection.insert(m_shown[index].id());
    } else if (modifiers & Qt::ControlModifier) {
        // remove() returns false when the id was not selected, so this toggles the row. On macOS,
        // Qt reports the Command key as ControlModifier.
        if (!m_selection.remove(id))
            m_selection.insert(id);
        m_anchor = id;
    } else {
        m_selection = {id};
        m_anchor = id;
    }
    m_table->refreshCells();
    emit selectionChanged();
}

QList<FileMapRow> FileMapPage::targets() const
{
    QList<FileMapRow> rows;
    // Selected ids can belong to rows that a filter hides. Going through m_shown leaves those out,
    // so nothing out of sight is put back, and keeps the order on screen.
    for (const FileMapRow &row : m_shown) {
        if (m_selection.contains(row.id()) && !row.entry.undone)
            rows.append(row);
    }
    return rows;
}

void FileMapPage::undo(const QList<FileMapRow> &rows)
{
    for (const FileMapRow &row : rows)
        m_parts.undoing.undo(row.entry);
}

void FileMapPage::putBackSelected()
{
    // The targets are worked out from the selection, so it can be cleared only after this.
    undo(targets());
    m_selection.clear();
    m_table->refreshCells();
    emit selectionChanged();
}

void FileMapPage::putBack(int row)
{
    if (row >= 0 && row < m_shown.size() && !m_shown[row].entry.undone)
        m_parts.undoing.undo(m_shown[row].entry);
}

void FileMapPage::open(int row)
{
    // The preview gets the opened file together with every shown file's place, in the order on
    // screen.
    if (row >= 0 && row < m_shown.size())
        m_parts.closerLooks.preview(m_shown[row].current(), places(m_shown));
}

void FileMapPage::exportShown()
{
    // The text is made before the save dialog opens, so it holds the rows shown at the click even
    // if the filters change in the meantime.
    if (!m_shown.isEmpty())
        exportTask(this, FileMap::csv(m_shown, m_details, *m_services.calendar));
}

QCoro::Task<> FileMapPage::exportTask(QPointer<FileMapPage> page, QString csv)
{
    // The task holds its own share of the chooser, which keeps it alive through the wait even if
    // the page goes away.
    const std::shared_ptr<SaveChooser> saver = page->m_parts.saver;
    const auto place = co_await saver->chooseSave({localized(u"Every file shown, with its key details"_s),
                                                   u"Quillory file map.csv"_s, localized(u"Spreadsheets (*.csv)"_s)});
    // The page may have been destroyed during the wait, which turns the QPointer null. Then, or
    // when no place came back, nothing is written.
    if (!place || !page)
        co_return;
    if (const auto problem = FileMap::write(*place, csv))
        page->m_parts.tell(*problem);
}

QList<FileMapRow> FileMapPage::menuRows() const
{
    // The menu remembers ids, not row numbers. They are looked up anew in m_shown for each action,
    // so rows filtered out while the menu was open drop out.
    QList<FileMapRow> rows;
    for (const FileMapRow &row : m_shown) {
        if (m_menu.contains(row.id()))
            rows.append(row);
    }
    return rows;
}

std::optional<Reminders::Reminder> FileMapPage::reminder(const FileMapRow &row) const
{
    // Without key details read for the file there is nothing to base a reminder on.
    const auto found = m_details.constFind(row.current());
    if (found == m_details.cend())
        return std::nullopt;
    return Reminders::title(*found, row.current(), m_services.now(), m_services.reminders);
}

QVariantMap FileMapPage::menu(int row)
{
    // Cleared before the range check, so an invalid row also leaves the later menu actions with
    // nothing to act on.
    m_menu.clear();
    if (row < 0 || row >= m_shown.size())
        return {};
    const QUuid id = m_shown[row].id();
    // A click inside the selection acts on all of it; a click outside acts on that row alone and
    // leaves the selection alone.
    m_menu = m_selection.contains(id) ? m_selection.values() : QList<QUuid>{id};
    const QList<FileMapRow> rows = menuRows();
    // Three rows with one already put back leave 2, giving "Put Back 2 Files". With none left the
    // text is empty.
    const auto left = std::ranges::count_if(rows, [](const FileMapRow &shown) { return !shown.entry.undone; });
    const auto remind = rows.size() == 1 ? reminder(rows.first()) : std::nullopt;
    return {
        {u"remind"_s, remind ? localized(u"Remind Me on %1"_s).arg(m_services.calendar->written(remind->date, u"yMMMd"))
                             : QString()},
        {u"putBack"_s, left == 0   ? QString()
                       : left == 1 ? localized(u"Put Back Where It Was"_s)
                                   : localized(u"Put Back %1 Files"_s).arg(left)},
    };
}

void FileMapPage::menuOpen()
{
    const QList<FileMapRow> rows = menuRows();
    if (!rows.isEmpty())
        m_parts.closerLooks.preview(rows.first().current(), places(m_shown));
}

void FileMapPage::menuReveal()
{
    QList<QUrl> files;
    for (const FileUrl &file : places(menuRows()))
        files.append(QUrl::fromLocalFile(file.path()));
    if (!files.isEmpty())
        m_parts.showItems(files);
}

void FileMapPage::menuRemind()
{
    const QList<FileMapRow> rows = menuRows();
    if (rows.size() != 1)
        return;
    // The reminder is worked out again, since the menu kept only ids, and may no longer exist.
    if (const auto wanted = reminder(rows.first()))
        remindTask(this, *wanted, rows.first().current());
}

QCoro::Task<> FileMapPage::remindTask(QPointer<FileMapPage> page, Reminders::Reminder reminder, FileUrl file)
{
    // Copied before the wait, because the page must not be touched afterwards without checking
    // that it still exists.
    const auto tell = page->m_parts.tell;
    const Reminders::Added added = co_await Reminders::add(reminder.title, reminder.date, file, page->m_parts.consent,
                                                           page->m_services.now(), page->m_services.reminders);
    if (!added.problem.isEmpty() && page)
        tell(added.problem);
}

void FileMapPage::menuPutBack()
{
    QList<FileMapRow> rows = menuRows();
    rows.removeIf([](const FileMapRow &row) { return row.entry.undone; });
    undo(rows);
}

void FileMapPage::startDetails()
{
    m_loadedFor = m_all.size();
    QList<FileUrl> files;
    for (const FileMapRow &row : m_all) {
        // Reads papers still in their sorted place whose details are not yet known, so a later run
        // asks just for what is missing.
        if (!row.entry.undone && paper(row.entry) && !m_details.contains(row.entry.to))
            files.append(row.entry.to);
    }
    // The new generation number makes an earlier task stop at its next answer. The task is started
    // even with no files, so that the loading flag left by a stopped one is cleared.
    detailsTask(this, ++m_generation, std::move(files));
}

QCoro::Task<> FileMapPage::detailsTask(QPointer<FileMapPage> page, int generation, QList<FileUrl> files)
{
    page->m_loading = true;
    for (const FileUrl &file : files) {
        // A local copy of the function stays valid through the wait, even if the page is destroyed
        // meanwhile.
        const auto details = page->m_parts.details;
        const KeyDetails read = co_await details(file);
        // The null test must come first, since the generation is read through the page. A task
        // that is out of date leaves m_loading to the newer one.
        if (!page || page->m_generation != generation)
            co_return;
        // An empty result is not stored, so the next startDetails() asks for that file again.
        if (read.isEmpty())
            continue;
        page->m_details.insert(file, read);
        page->m_table->refreshCells();
        emit page->detailsLoaded();
    }
    page->m_loading = false;
    emit page->detailsLoaded();
}

} // namespace pellam
