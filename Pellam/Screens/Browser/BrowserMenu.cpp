/*
 * Builds the context menu of one item the browser shows and carries out the entry taken from it.
 * The page asks with a URL, gets back maps that name each action, and hands one of those names
 * back with the URL. Both times the URL is looked up among the items shown at that moment, so an
 * item that has gone in between gives no menu and no action. The same functions work out the
 * targets for drawing the menu and for acting on it, each time from the current selection. The
 * work itself goes through a set of callbacks, which `standard` ties to the rest of the
 * application.
 */
#include "Screens/Browser/BrowserMenu.h"

#include "Look/AppLogging.h"
#include "Look/CountWording.h"
#include "Model/FileManager.h"

#include "Look/Localized.h"
#include "Model/CloserLooks.h"
#include "Model/RenameInPlace.h"
#include "Model/SortRuns.h"
#include "Model/WatchedFolders.h"
#include "Platform/MoveFailure.h"
#include "Platform/Trash.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// The destructive flag follows from the action, so `entries` states only the action, the text and
// whether it can be taken.
BrowserMenu::Entry entry(BrowserMenu::Action action, const QString &text, bool enabled = true)
{
    return {action, text, enabled, action == BrowserMenu::Action::trash};
}

// The local items among `urls`, in order.
QList<FileUrl> localFiles(const QList<QUrl> &urls)
{
    QList<FileUrl> files;
    for (const QUrl &url : urls) {
        // A URL whose native path comes back empty is left out, so the result can be shorter than
        // `urls`, even empty.
        if (const QByteArray path = FolderUrls::nativePath(url); !path.isEmpty())
            files.append(FileUrl::fromNativePath(path));
    }
    return files;
}

} // namespace

// The callbacks capture these objects by reference: each object must outlive every copy of the
// returned value.
BrowserMenu::Actions BrowserMenu::Actions::standard(CloserLooks &looks, SortRuns &sortRuns, RenameInPlace &renaming,
                                                    Browser &browser)
{
    Actions actions;
    actions.open = [&browser](const QUrl &folder) { browser.go(folder, {}, true); };
    actions.openInApp = [](const QUrl &file) { QDesktopServices::openUrl(file); };
    actions.preview = [&looks](const QUrl &file, const QList<QUrl> &among) {
        QList<FileUrl> list;
        for (const QUrl &each : among)
            list.append(FileUrl::fromPath(each.toLocalFile()));
        looks.preview(FileUrl::fromPath(file.toLocalFile()), list);
    };
    actions.smartRename = [&renaming](const QList<QUrl> &files) { renaming.openReview(localFiles(files)); };
    actions.receive = [&sortRuns](const QList<QUrl> &urls) { sortRuns.receive(localFiles(urls)); };
    actions.showInFileManager = [](const QUrl &folder) { FileManager::showFolder(folder); };
    actions.copyText = [](const QString &text) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(text);
    };
    actions.trash = [](const QList<QUrl> &urls) {
        for (const QUrl &url : urls) {
            // The try stands inside the loop, so a failed move is logged and the URLs after it
            // still get their turn.
            try {
                Trash::move(FileUrl::fromNativePath(FolderUrls::nativePath(url)));
            } catch (const MoveFailure &failure) {
                qCInfo(logScreens) << "could not move to the trash:" << url << failure.what();
            }
        }
    };
    return actions;
}

BrowserMenu::BrowserMenu(Browser &browser, Actions actions, std::function<QList<QUrl>()> watched, QObject *parent)
    : QObject(parent), m_browser(browser), m_actions(std::move(actions)), m_watched(std::move(watched))
{}

BrowserMenu *BrowserMenu::make(const WatchedFolders &watched, CloserLooks &looks, SortRuns &sortRuns,
                               RenameInPlace &renaming, Browser &browser, QObject *parent)
{
    // Captures `watched` by reference and reads it at each call, so a folder added later counts in
    // the next menu; `watched` must outlive the menu.
    const auto folders = [&watched] {
        QList<QUrl> folders;
        for (const FileUrl &folder : watched.folders())
            folders.append(FolderUrls::fromPath(folder.path(), true));
        return folders;
    };
    return new BrowserMenu(browser, Actions::standard(looks, sortRuns, renaming, browser), folders, parent);
}

QList<QUrl> BrowserMenu::targets(const BrowserItem &item, const QList<BrowserItem> &all, const QSet<QUrl> &selection)
{
    // With a, b and c shown and c and a selected, a menu on a acts on a, then c; a menu on b acts
    // on b alone and leaves the selection out of it. A selected URL that is not in `all` is
    // dropped.
    if (!selection.contains(item.url))
        return {item.url};
    QList<QUrl> chosen;
    for (const BrowserItem &listed : all)
        if (selection.contains(listed.url))
            chosen.append(listed.url);
    return chosen;
}

QList<QUrl> BrowserMenu::fileTargets(const QList<QUrl> &targets, const QList<BrowserItem> &all)
{
    // The folders are gathered once, so that each target costs one hash look-up and not a walk
    // over `all`.
    QSet<QUrl> folders;
    for (const BrowserItem &listed : all)
        if (listed.isFolder)
            folders.insert(listed.url);
    QList<QUrl> files;
    for (const QUrl &target : targets)
        if (!folders.contains(target))
            files.append(target);
    return files;
}

QList<BrowserMenu::Entry> BrowserMenu::entries(const BrowserItem &item, const QList<BrowserItem> &all,
                                               const QSet<QUrl> &selection, const QList<QUrl> &watched)
{
    const QList<QUrl> chosen = targets(item, all, selection);
    // The counts come from the targets, not from the item: on a folder selected together with two
    // files, the menu offers to rename and sort 2 files and to move 3 items to the trash.
    const qsizetype files = fileTargets(chosen, all).size();
    QList<Entry> menu;
    if (item.isFolder) {
        menu.append(entry(Action::open, localized(u"Open"_s)));
    } else {
        menu.append(entry(Action::openInApp, localized(u"Open in Its App"_s)));
        menu.append(entry(Action::lookHere, localized(u"Look Here"_s)));
    }
    menu.append(entry(Action::divider, {}));
    if (files > 0) {
        menu.append(entry(Action::smartRename, CountWording::counted(files, u"Smart Rename %lld Files…"_s)));
        menu.append(entry(Action::sort, CountWording::counted(files, u"Sort %lld Files with Quillory"_s)));
    }
    // For an item of `all` this group is not empty, so two dividers do not meet: a file counts at
    // least itself above, and a folder gets its entry here.
    if (item.isFolder) {
        const QByteArray path = FolderUrls::nativePath(item.url);
        const bool sorting = std::any_of(watched.begin(), watched.end(),
                                         [&](const QUrl &folder) { return FolderUrls::nativePath(folder) == path; });
        menu.append(sorting ? entry(Action::sortFolder, localized(u"Already Sorting This Folder"_s), false)
                            : entry(Action::sortFolder, localized(u"Sort This Folder"_s)));
    }
    menu.append(entry(Action::divider, {}));
    menu.append(entry(Action::fileManager, localized(u"Open in File Manager"_s)));
    menu.append(entry(Action::copyPath, localized(u"Copy Path"_s)));
    menu.append(entry(Action::divider, {}));
    menu.append(entry(Action::trash, CountWording::counted(chosen.size(), u"Move %lld Items to Trash"_s)));
    return menu;
}

void BrowserMenu::act(Action action, const BrowserItem &item) const
{
    const QList<BrowserItem> &all = m_browser.shown();
    const QList<QUrl> chosen = targets(item, all, m_browser.selection());
    switch (action) {
    case Action::divider:
        return;
    case Action::open:
        m_actions.open(item.url);
        return;
    case Action::openInApp:
        m_actions.openInApp(item.url);
        return;
    case Action::lookHere: {
        // The viewer steps through all the files shown, not only the selected ones.
        QList<QUrl> among;
        for (const BrowserItem &listed : all)
            if (!listed.isFolder)
                among.append(listed.url);
        m_actions.preview(item.url, among);
        return;
    }
    case Action::smartRename:
        m_actions.smartRename(fileTargets(chosen, all));
        return;
    case Action::sort:
        m_actions.receive(fileTargets(chosen, all));
        return;
    case Action::sortFolder:
        // Hands over the clicked folder alone, even when it is part of a larger selection, as the
        // entry speaks of one folder.
        m_actions.receive({item.url});
        return;
    case Action::fileManager:
        // A folder is opened itself; for a file it is the folder that holds it.
        m_actions.showInFileManager(item.isFolder ? item.url : FolderUrls::parent(item.url));
        return;
    case Action::copyPath: {
        QStringList paths;
        for (const QUrl &url : chosen)
            paths.append(FolderUrls::path(url));
        m_actions.copyText(paths.join(u'\n'));
        return;
    }
    case Action::trash:
        m_actions.trash(chosen);
        return;
    }
}

QString BrowserMenu::name(Action action)
{
    // Indexed by the value of the action, so the order must match the enum: `sort` has the value 5
    // and stands sixth here. An action added to the enum needs its name at the same place.
    static const QStringList names{u"divider"_s, u"open"_s,       u"openInApp"_s,   u"lookHere"_s, u"smartRename"_s,
                                   u"sort"_s,    u"sortFolder"_s, u"fileManager"_s, u"copyPath"_s, u"trash"_s};
    return names.at(int(action));
}

// The pointer leads into the browser's list and holds only until that list changes, so callers use
// it at once and do not keep it.
const BrowserItem *BrowserMenu::shownItem(const QUrl &url) const
{
    const QList<BrowserItem> &shown = m_browser.shown();
    const auto found =
        std::find_if(shown.begin(), shown.end(), [&](const BrowserItem &item) { return item.url == url; });
    return found == shown.end() ? nullptr : &*found;
}

QVariantList BrowserMenu::entriesFor(const QUrl &url) const
{
    const BrowserItem *item = shownItem(url);
    if (!item)
        return {};
    QVariantList list;
    for (const Entry &line : entries(*item, m_browser.shown(), m_browser.selection(), m_watched()))
        list.append(QVariantMap{{u"action"_s, name(line.action)},
                                {u"text"_s, line.text},
                                {u"enabled"_s, line.enabled},
                                {u"destructive"_s, line.destructive}});
    return list;
}

void BrowserMenu::trigger(const QString &action, const QUrl &url) const
{
    const BrowserItem *item = shownItem(url);
    // Starts after `divider` and ends at `trash`: a divider's name or an unknown one does nothing,
    // and a new action must stand between `open` and `trash` to be found. The names differ, so
    // `act` runs at most once, and `item` is not read again after an action that may have changed
    // the list.
    for (int index = int(Action::open); item && index <= int(Action::trash); ++index)
        if (name(Action(index)) == action)
            act(Action(index), *item);
}

} // namespace pellam
