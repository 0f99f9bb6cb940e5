/*
 * Lists a folder on the thread pool, brings the result back to the main thread and derives the
 * shown rows from it by filter and order. Each way of moving ends in go(), which sets the
 * location, clears the filter, sets the selection, then calls reload() and watch(). reload()
 * numbers its request and accept() takes only the newest, so a slow listing can't overwrite a
 * later one. Changes to the items, the filter or the order all meet in updateShown(), the one
 * place that replaces the rows the list model reads.
 */
#include "Screens/Browser/Browser.h"

#include "Look/AppLogging.h"
#include "Look/NameOrder.h"
#include "Model/DiskFacts.h"
#include "Screens/Browser/FolderWake.h"

#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// What a reload hands back to the main thread: the listing and its items' places in name order.
struct Browser::Accepted
{
    Listing listing;
    // Worked out on the pool thread, so sorting by name on the main thread compares integers only.
    // Entry i belongs to item i of the listing.
    std::vector<int> nameRanks;
};

namespace {

// Both keys name choices already stored on disk; a changed key would lose them.
const QString styleKey = u"browserStyle"_s;
const QString orderKey = u"browserOrder"_s;

// The place of each item when sorted by name.
std::vector<int> nameRanks(const QList<BrowserItem> &items)
{
    QStringList names;
    names.reserve(items.size());
    for (const BrowserItem &item : items)
        names.append(item.name);
    return NameOrder::ranks(names);
}

// Tabs and every Unicode space separator off both ends; line breaks stay.
QString trimmedFilter(const QString &filter)
{
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = filter.size();
    while (start < end && blank(filter[start]))
        ++start;
    while (end > start && blank(filter[end - 1]))
        --end;
    // Blanks inside the text stay, so "\tmy file " becomes "my file".
    return filter.mid(start, end - start);
}

} // namespace

// MARK: - The shown items as a list model

BrowserItems::BrowserItems(const Browser &browser) : m_browser(browser) {}

int BrowserItems::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a row has no children.
    return parent.isValid() ? 0 : m_browser.shownCount();
}

QVariant BrowserItems::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_browser.shownCount())
        return {};
    const BrowserItem &item = m_browser.shown().at(index.row());
    switch (role) {
    case urlRole:
        return item.url;
    case Qt::DisplayRole:
    case nameRole:
        return item.name;
    case isFolderRole:
        return item.isFolder;
    case modifiedRole:
        return QDateTime::fromSecsSinceEpoch(item.modified);
    case sizeRole:
        return item.size;
    case kindRole:
        return item.kind;
    case selectedRole:
        return m_browser.isSelected(item.url);
    default:
        return {};
    }
}

QHash<int, QByteArray> BrowserItems::roleNames() const
{
    return {{urlRole, "url"},   {nameRole, "name"}, {isFolderRole, "isFolder"}, {modifiedRole, "modified"},
            {sizeRole, "size"}, {kindRole, "kind"}, {selectedRole, "selected"}};
}

// MARK: - Stored choices

QString Browser::rawValue(Style style)
{
    return style == Style::list ? u"list"_s : u"grid"_s;
}

// These texts are both the sort menu's entries and the stored values. Changing one makes a choice
// stored under the old text fall back to name order.
QString Browser::rawValue(Order order)
{
    switch (order) {
    case Order::name:
        return u"Name"_s;
    case Order::modified:
        return u"Date Modified"_s;
    case Order::kind:
        return u"Kind"_s;
    case Order::size:
        return u"Size"_s;
    }
    return u"Name"_s;
}

const QList<Browser::Order> &Browser::allOrders()
{
    static const QList<Order> orders{Order::name, Order::modified, Order::kind, Order::size};
    return orders;
}

QStringList Browser::orderTexts()
{
    QStringList texts;
    for (const Order order : allOrders())
        texts.append(rawValue(order));
    return texts;
}

Browser::Browser(const QUrl &location, std::shared_ptr<UserDefaults> defaults, QObject *parent)
    : QObject(parent), m_location(location), m_defaults(std::move(defaults))
{
    // A missing key ends as grid here and as name order below, and the setters write that choice
    // back at once. There are no items yet, so the shown rows stay empty.
    setStyleText(m_defaults->string(styleKey).value_or(QString()));
    setOrderText(m_defaults->string(orderKey).value_or(QString()));
}

Browser::~Browser()
{
    // Ends the watch while the browser is still whole, since its callback calls reload() on it.
    m_watcher.reset();
}

void Browser::setStyle(Style value)
{
    const bool differs = m_style != value;
    m_style = value;
    m_defaults->set(styleKey, rawValue(value));
    if (differs)
        emit styleChanged();
}

void Browser::setStyleText(const QString &value)
{
    setStyle(value == u"list"_s ? Style::list : Style::grid);
}

void Browser::setOrder(Order value)
{
    const bool differs = m_order != value;
    m_order = value;
    m_defaults->set(orderKey, rawValue(value));
    if (differs) {
        emit orderChanged();
        updateShown();
    }
}

void Browser::setOrderText(const QString &value)
{
    const auto &orders = allOrders();
    const auto found =
        std::find_if(orders.begin(), orders.end(), [&](Order order) { return rawValue(order) == value; });
    setOrder(found == orders.end() ? Order::name : *found);
}

// MARK: - Observed fields

void Browser::setSelection(const QSet<QUrl> &value)
{
    if (m_selection == value)
        return;
    m_selection = value;
    emit selectionChanged();
    // Any row may have gained or lost its mark, so the whole range is announced, for this role
    // alone. With no rows there is no last index to name.
    if (!m_shown.isEmpty())
        emit m_shownModel.dataChanged(m_shownModel.index(0), m_shownModel.index(int(m_shown.size()) - 1),
                                      {BrowserItems::selectedRole});
}

QList<QUrl> Browser::selectionList() const
{
    return {m_selection.begin(), m_selection.end()};
}

void Browser::setSelectionList(const QList<QUrl> &value)
{
    setSelection({value.begin(), value.end()});
}

void Browser::setFilter(const QString &value)
{
    if (m_filter == value)
        return;
    m_filter = value;
    emit filterChanged();
    updateShown();
}

void Browser::setLocation(const QUrl &value)
{
    if (m_location == value)
        return;
    m_location = value;
    emit locationChanged();
}

void Browser::setBack(const QList<QUrl> &value)
{
    if (m_back == value)
        return;
    m_back = value;
    emit backChanged();
}

void Browser::setAhead(const QList<QUrl> &value)
{
    if (m_ahead == value)
        return;
    m_ahead = value;
    emit aheadChanged();
}

void Browser::setLoading(bool value)
{
    if (m_loading == value)
        return;
    m_loading = value;
    emit loadingChanged();
}

void Browser::updateShown()
{
    // A filter of blanks alone trims to nothing and so lets every item through.
    const QString needle = trimmedFilter(m_filter);
    std::vector<int> picked;
    picked.reserve(size_t(m_items.size()));
    for (int index = 0; index < int(m_items.size()); ++index)
        if (needle.isEmpty() || m_items[index].name.contains(needle, Qt::CaseInsensitive))
            picked.push_back(index);

    // Compares places in `m_items`, not items, because the name ranks are found by the same index.
    // Folders come before files in every order; dates run newest first and sizes largest first.
    // Items equal under the chosen order keep the listing's order through the stable sort.
    const auto before = [this](int a, int b) {
        const BrowserItem &x = m_items[a];
        const BrowserItem &y = m_items[b];
        if (x.isFolder != y.isFolder)
            return x.isFolder;
        switch (m_order) {
        case Order::name:
            return m_nameRanks[a] < m_nameRanks[b];
        case Order::modified:
            return x.modified > y.modified;
        case Order::kind:
            return x.kind == y.kind ? x.name < y.name : x.kind < y.kind;
        case Order::size:
            return x.size > y.size;
        }
        return false;
    };
    std::stable_sort(picked.begin(), picked.end(), before);

    QList<BrowserItem> shown;
    shown.reserve(qsizetype(picked.size()));
    for (const int index : picked)
        shown.append(m_items[index]);
    // An unchanged result skips the model reset, which would make the views rebuild their rows.
    if (shown == m_shown)
        return;
    m_shownModel.beginResetModel();
    // The model reads `m_shown` directly, so the swap has to sit between the begin and end of the
    // reset.
    m_shown = std::move(shown);
    m_shownModel.endResetModel();
    emit shownChanged();
}

// MARK: - Listing and watching

void Browser::reload()
{
    const quint64 reading = ++m_reading;
    const QUrl folder = m_location;
    // Only a browser with nothing to show counts as loading; otherwise the old items stay up
    // meanwhile.
    setLoading(m_items.isEmpty());
    // The worker gets copies of the number and the folder and never reads the browser's fields.
    // The result is posted to the application object, and the browser pointer is checked on the
    // main thread, where the browser lives. Priority 1 puts the listing ahead of queued tasks of
    // the default priority 0.
    QThreadPool::globalInstance()->start(
        [reading, folder, browser = QPointer<Browser>(this), app = QCoreApplication::instance()] {
            auto result = std::make_shared<Accepted>();
            result->listing = list(folder);
            result->nameRanks = nameRanks(result->listing.items);
            // The application outlives its event queue: a browser gone by then drops the result.
            QMetaObject::invokeMethod(
                app,
                [reading, folder, browser, result] {
                    if (browser)
                        browser->accept(reading, folder, result);
                },
                Qt::QueuedConnection);
        },
        1);
}

void Browser::accept(quint64 reading, const QUrl &folder, std::shared_ptr<Accepted> result)
{
    if (reading != m_reading || folder != m_location)
        return;
    // Taken before the items are moved out below, which would empty the list. With 25000 entries
    // seen and 20000 kept, 5000 are left out.
    const qsizetype leftOut = result->listing.total - result->listing.items.size();
    // Equal items have equal ranks, so the old ranks stay valid when this is skipped. When it
    // runs, both are replaced before updateShown() sorts with them.
    if (m_items != result->listing.items) {
        m_items = std::move(result->listing.items);
        m_nameRanks = std::move(result->nameRanks);
        emit itemsChanged();
        updateShown();
    }
    if (m_leftOut != leftOut) {
        m_leftOut = leftOut;
        emit leftOutChanged();
    }
    setLoading(false);
    emit listed();
}

void Browser::watch()
{
    // Remembered before the old watch goes, so swapping one watch for another announces nothing.
    const bool was = watching();
    m_watcher.reset();
    m_watcher =
        FolderWake::start(FileUrl::fromNativePath(FolderUrls::nativePath(m_location)), this, [this] { reload(); });
    if (was != watching())
        emit watchingChanged();
}

// MARK: - Navigation

void Browser::go(const QUrl &to, const QList<QUrl> &selecting, bool remember)
{
    const QUrl target = FolderUrls::standardized(to);
    // Going to the folder already shown leaves the history alone; a real move drops the way
    // forward.
    if (remember && target != m_location) {
        setBack(m_back + QList<QUrl>{m_location});
        setAhead({});
    }
    // reload() and watch() both read the location, so it has to be set before them.
    setLocation(target);
    setFilter(QString());
    QSet<QUrl> selection;
    for (const QUrl &url : selecting)
        selection.insert(FolderUrls::standardized(url));
    setSelection(selection);
    reload();
    watch();
}

void Browser::step(QList<QUrl> &from, QList<QUrl> &to)
{
    if (from.isEmpty())
        return;
    // Copies, because `from` and `to` are the history lists themselves, which setBack() and
    // setAhead() overwrite. With A, B behind and C shown, going back leaves A behind, puts C ahead
    // and shows B.
    QList<QUrl> remaining = from;
    const QUrl taken = remaining.takeLast();
    QList<QUrl> onward = to;
    onward.append(m_location);
    const bool forward = &from == &m_ahead;
    setBack(forward ? onward : remaining);
    setAhead(forward ? remaining : onward);
    // Not remembered, since the history has just been rearranged by hand.
    go(taken, {}, false);
}

void Browser::goBack()
{
    step(m_back, m_ahead);
}

void Browser::goForward()
{
    step(m_ahead, m_back);
}

void Browser::goUp()
{
    if (FolderUrls::nativePath(m_location) == "/")
        return;
    // The folder being left is selected in its parent.
    go(FolderUrls::parent(m_location), {m_location}, true);
}

QList<QUrl> Browser::path() const
{
    QList<QUrl> folders;
    QUrl url = m_location;
    for (;;) {
        folders.prepend(url);
        // Climbing ends at the root, and a URL that isn't a local file is kept as the only entry.
        if (FolderUrls::nativePath(url) == "/" || !url.isLocalFile())
            break;
        url = FolderUrls::parent(url);
    }
    const QByteArray home = FolderUrls::nativePath(DiskFacts::home());
    const auto start = std::find_if(folders.begin(), folders.end(), [&](const QUrl &folder) {
        return FolderUrls::nativePath(FolderUrls::standardized(folder)) == home;
    });
    // From /home/me/Work, with /home/me as home, this drops / and /home and keeps /home/me and
    // /home/me/Work.
    if (start != folders.end())
        folders.erase(folders.begin(), start);
    return folders;
}

QList<QUrl> Browser::places(const QList<QUrl> &watched)
{
    QList<QUrl> candidates{DiskFacts::home(), DiskFacts::desktop(), DiskFacts::documents(), DiskFacts::downloads(),
                           DiskFacts::pictures()};
    candidates += watched;
    QList<QUrl> places;
    QSet<QByteArray> seen;
    for (const QUrl &url : candidates) {
        // Compared by standardized path, so two spellings of one folder count once and the earlier
        // candidate keeps its place.
        const QByteArray path = FolderUrls::nativePath(FolderUrls::standardized(url));
        if (!seen.contains(path)) {
            seen.insert(path);
            places.append(url);
        }
    }
    return places;
}

QString Browser::displayName(const QUrl &url) const
{
    return DiskFacts::displayName(url);
}

QVariant Browser::freeSpace() const
{
    const auto bytes = DiskFacts::freeSpace(m_location);
    // An invalid QVariant reaches QML as undefined, which keeps unknown apart from 0 bytes free.
    return bytes ? QVariant(*bytes) : QVariant();
}

} // namespace pellam
