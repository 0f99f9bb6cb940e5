// The Browse page's rules.
#include "Screens/Browser/BrowserPage.h"

#include "Foundation/ByteCount.h"
#include "Model/DiskFacts.h"
#include "Screens/Browser/Pickable.h"

#include "Look/CountWording.h"
#include "Look/Localized.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Writes the number as the default locale does, with its digit grouping: 12345 becomes "12,345" in
// US English.
QString number(qint64 value)
{
    return QLocale().toString(value);
}

// How many lines `text` takes, wrapped at words where it can and anywhere where it must.
int lineCount(const QString &text, const QFont &font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    // The width decides how much text a line takes, so it is set before the next line is created.
    // An invalid line means that the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

} // namespace

BrowserPage::Actions BrowserPage::Actions::standard(CloserLooks &looks, SortRuns &sortRuns, RenameInPlace &renaming,
                                                    Browser &browser)
{
    // Only two of the menu's callbacks are kept, `preview` as `look` and `openInApp` as `open`, so
    // the page and the menu treat a file alike. They are filled in by position and must follow the
    // order of the fields.
    const BrowserMenu::Actions menu = BrowserMenu::Actions::standard(looks, sortRuns, renaming, browser);
    return {menu.preview, menu.openInApp};
}

BrowserPage::BrowserPage(Browser &browser, Actions actions, BrowserMenu *menu, QObject *parent)
    : QObject(parent), m_browser(&browser), m_actions(std::move(actions)), m_menu(menu)
{
    // The list works only because these signals share one signature; a signal with other arguments
    // needs its own connect. Any of them makes the page read all its changing properties again.
    for (auto signal : {&Browser::locationChanged, &Browser::itemsChanged, &Browser::leftOutChanged,
                        &Browser::loadingChanged, &Browser::selectionChanged, &Browser::filterChanged,
                        &Browser::backChanged, &Browser::aheadChanged, &Browser::shownChanged})
        connect(&browser, signal, this, &BrowserPage::changed);
}

void BrowserPage::setWatched(const QList<QUrl> &watched)
{
    // An equal list stops here, so setting the same folders again does not make the page read
    // everything anew.
    if (m_watched == watched)
        return;
    m_watched = watched;
    emit changed();
}

// MARK: - What the page shows

QString BrowserPage::title() const
{
    return DiskFacts::displayName(m_browser->location());
}

QString BrowserPage::showing() const
{
    // Loading is asked first, because a list that is still empty while it is read would otherwise
    // show the note for an empty folder.
    if (m_browser->loading())
        return u"spinner"_s;
    return m_browser->shown().isEmpty() ? u"note"_s : u"entries"_s;
}

QString BrowserPage::emptyText() const
{
    // With a filter set the text speaks of the filter, even when the folder itself holds nothing.
    if (m_browser->filter().isEmpty())
        return localized(u"This folder is empty."_s);
    return localized(u"Nothing here is called “%1”."_s).arg(m_browser->filter());
}

QString BrowserPage::countText() const
{
    const qsizetype shown = m_browser->shown().size();
    // Counts only selected entries that are shown, so the first number cannot exceed the second
    // while a filter hides part of the selection.
    const qsizetype chosen = picked().size();
    if (chosen > 0)
        return localized(u"%1 of %2 selected"_s).arg(number(chosen), number(shown));
    return CountWording::forCount(shown, u"%1 items"_s).arg(number(shown));
}

QString BrowserPage::capNote() const
{
    if (m_browser->leftOut() < 1)
        return {};
    // Built from all the items, not the shown ones, so a filter does not change it: 2000 items
    // listed and 345 left out give a total of 2345.
    const qint64 total = qint64(m_browser->items().size()) + m_browser->leftOut();
    return localized(u"the newest of %1; search to find the rest"_s).arg(number(total));
}

QString BrowserPage::capTip()
{
    return localized(u"A folder this big shows its folders and its newest files. Everything is still there, and "
                     u"search finds any of it."_s);
}

QString BrowserPage::freeText() const
{
    const std::optional<qint64> free = DiskFacts::freeSpace(m_browser->location());
    // Unknown free space gives no text, which keeps it apart from a full disk.
    if (!free)
        return {};
    return localized(u"%1 available"_s).arg(ByteCount::fileStyle(*free));
}

QString BrowserPage::hint()
{
    return localized(u"Space looks · Return opens · Ctrl+↑ goes up"_s);
}

bool BrowserPage::canGoBack() const
{
    return !m_browser->back().isEmpty();
}

bool BrowserPage::canGoForward() const
{
    return !m_browser->ahead().isEmpty();
}

bool BrowserPage::canGoUp() const
{
    return FolderUrls::path(m_browser->location()) != u"/"_s;
}

QVariantList BrowserPage::path() const
{
    const QList<QUrl> folders = m_browser->path();
    QVariantList parts;
    for (qsizetype index = 0; index < folders.size(); ++index) {
        const QUrl &folder = folders.at(index);
        parts.append(QVariantMap{{u"url"_s, folder},
                                 {u"name"_s, DiskFacts::displayName(folder)},
                                 {u"current"_s, index == folders.size() - 1}});
    }
    return parts;
}

QVariantList BrowserPage::places() const
{
    const QString here = FolderUrls::path(m_browser->location());
    QVariantList chips;
    for (const QUrl &place : Browser::places(m_watched)) {
        // Both sides are compared as paths, and the place is standardized first, so another
        // spelling of its URL can still be marked as current. The page gets the URL as it was
        // given.
        const QString where = FolderUrls::path(FolderUrls::standardized(place));
        const QString name =
            where == FolderUrls::path(DiskFacts::home()) ? localized(u"Home"_s) : DiskFacts::displayName(place);
        chips.append(QVariantMap{
            {u"url"_s, place}, {u"name"_s, name}, {u"symbol"_s, symbol(place)}, {u"current"_s, where == here}});
    }
    return chips;
}

int BrowserPage::firstPicked() const
{
    const QList<BrowserItem> &shown = m_browser->shown();
    for (qsizetype index = 0; index < shown.size(); ++index) {
        if (m_browser->isSelected(shown.at(index).url))
            return int(index);
    }
    return -1;
}

QString BrowserPage::symbol(const QUrl &place)
{
    const QString where = FolderUrls::path(FolderUrls::standardized(place));
    const std::pair<QUrl, const char *> known[] = {
        {DiskFacts::home(), "house"},     {DiskFacts::desktop(), "menubar.dock.rectangle"},
        {DiskFacts::documents(), "doc"},  {DiskFacts::downloads(), "arrow.down.circle"},
        {DiskFacts::pictures(), "photo"},
    };
    // The first match wins: should a standard folder be set to the home folder itself, it shows
    // the house.
    for (const auto &[folder, name] : known) {
        if (FolderUrls::path(folder) == where)
            return QString::fromLatin1(name);
    }
    return u"folder"_s;
}

QString BrowserPage::modifiedText(const QDateTime &modified)
{
    // Converted before the date and time are taken apart, since the day can differ: 23:30 UTC is
    // 00:30 on the next day at UTC+1.
    const QDateTime when = modified.toLocalTime();
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(when.time(), QLocale::ShortFormat);
}

QString BrowserPage::sizeText(qint64 size, bool isFolder)
{
    // The listing gives folders a size of 0 without measuring them, so the number is not shown.
    return isFolder ? u"—"_s : ByteCount::fileStyle(size);
}

QString BrowserPage::shortName(const QString &name, const QFont &font, qreal width)
{
    // Without the check on the width, a cell that has none yet could end with an empty name, as
    // the loop below would not run.
    if (width <= 0 || lineCount(name, font, width) <= 2)
        return name;
    const QFontMetricsF metrics(font);
    QString shortened;
    // Two full lines hold twice the width, but wrapping at words can leave gaps and push the text
    // onto a third line. So the room shrinks by an average character until two lines are enough:
    // at a width of 100 and an average of 7 it tries 200, 193, 186 and so on. If nothing fits, the
    // last and shortest attempt is returned.
    for (qreal room = 2 * width; room > 0; room -= metrics.averageCharWidth()) {
        shortened = metrics.elidedText(name, Qt::ElideMiddle, room);
        if (lineCount(shortened, font, width) <= 2)
            break;
    }
    return shortened;
}

// MARK: - What the page does

void BrowserPage::start()
{
    if (m_browser->watching())
        return;
    m_browser->reload();
    m_browser->watch();
}

void BrowserPage::goBack()
{
    m_browser->goBack();
}

void BrowserPage::goForward()
{
    m_browser->goForward();
}

void BrowserPage::goUp()
{
    // Asked again here because the page can call this whatever state its button is in; at the root
    // nothing happens.
    if (canGoUp())
        m_browser->goUp();
}

void BrowserPage::goTo(const QUrl &folder)
{
    m_browser->go(folder, {}, true);
}

void BrowserPage::click(int index, int modifiers)
{
    const BrowserItem *item = entry(index);
    if (!item)
        return;
    // Must come before the selection is set, as it keeps the state a double click goes back to. It
    // holds the URL and not the index, which may mean another entry once the list has changed.
    m_lastClick = Click{item->url, m_browser->selection()};
    m_browser->setSelection(
        Pickable::picked(m_browser->selection(), item->url, Qt::KeyboardModifiers::fromInt(modifiers)));
}

void BrowserPage::doubleClick(int index)
{
    const BrowserItem *item = entry(index);
    if (!item)
        return;
    // The double click's first click already ran as a single click: its change is taken back.
    if (m_lastClick && m_lastClick->url == item->url)
        m_browser->setSelection(m_lastClick->before);
    // One click is taken back at most once; a later double click must not bring back an old
    // selection.
    m_lastClick.reset();
    const auto opening = Pickable::opening(*item, m_browser->shown());
    if (opening.enters)
        m_browser->go(opening.url, {}, true);
    else if (m_actions.look)
        m_actions.look(opening.url, opening.among);
}

void BrowserPage::showMenu(int index)
{
    // A menu that was never given and one already destroyed both read as null here, and no request
    // goes out.
    if (const BrowserItem *item = entry(index); item && m_menu)
        emit menuRequested(item->url);
}

QVariantMap BrowserPage::dragData(int index) const
{
    const BrowserItem *item = entry(index);
    return item ? Pickable::dragData(item->url) : QVariantMap();
}

bool BrowserPage::pressSpace()
{
    // Takes the first selected file and passes over folders: with a folder and two files selected,
    // the upper file is looked at, among all the files shown. With no file selected the key passes
    // on.
    for (const BrowserItem &item : picked()) {
        if (item.isFolder)
            continue;
        if (m_actions.look)
            m_actions.look(item.url, shownFiles());
        return true;
    }
    return false;
}

bool BrowserPage::pressReturn()
{
    // A copy of the entries, so `first` stays valid while `go` changes the browser's list. Only
    // the first selected entry counts, and unlike with Space it may be a folder.
    const QList<BrowserItem> chosen = picked();
    if (chosen.isEmpty())
        return false;
    const BrowserItem &first = chosen.first();
    if (first.isFolder)
        m_browser->go(first.url, {}, true);
    else if (m_actions.open)
        m_actions.open(first.url);
    return true;
}

// Turns an index from the page into an entry, or null when it is out of range, as it can be after
// the list has shrunk. The pointer holds only until the shown list changes.
const BrowserItem *BrowserPage::entry(int index) const
{
    const QList<BrowserItem> &shown = m_browser->shown();
    return index >= 0 && index < shown.size() ? &shown.at(index) : nullptr;
}

// The shown entries that are selected, in the shown order: a selected entry the filter hides is not one.
QList<BrowserItem> BrowserPage::picked() const
{
    QList<BrowserItem> chosen;
    for (const BrowserItem &item : m_browser->shown()) {
        if (m_browser->isSelected(item.url))
            chosen.append(item);
    }
    return chosen;
}

QList<QUrl> BrowserPage::shownFiles() const
{
    QList<QUrl> files;
    for (const BrowserItem &item : m_browser->shown()) {
        if (!item.isFolder)
            files.append(item.url);
    }
    return files;
}

} // namespace pellam
