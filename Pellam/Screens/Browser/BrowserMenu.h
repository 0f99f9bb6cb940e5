// The context menu of one browser item: which entries it shows, and what each does.
#pragma once

#include "Screens/Browser/Browser.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace pellam {

class CloserLooks;
class RenameInPlace;
class SortRuns;
class WatchedFolders;

// Keeps no state of its own: every question reads the browser's shown items and selection, and the watched folders,
// as they are now. Main thread only. The actions outside the browser go through `Actions`, which tests replace;
// none of them reports a failure here.
class BrowserMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The file menu is made with the application model")

public:
    enum class Action {
        divider,
        open,
        openInApp,
        lookHere,
        smartRename,
        sort,
        sortFolder,
        fileManager,
        copyPath,
        trash
    };

    // One line of the menu, as the page draws it.
    struct Entry
    {
        Action action = Action::divider;
        QString text;
        bool enabled = true;
        bool destructive = false;

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    struct Actions
    {
        std::function<void(const QUrl &folder)> open;
        std::function<void(const QUrl &file)> openInApp;
        std::function<void(const QUrl &file, const QList<QUrl> &among)> preview;
        std::function<void(const QList<QUrl> &files)> smartRename;
        std::function<void(const QList<QUrl> &urls)> receive;
        std::function<void(const QUrl &folder)> showInFileManager;
        std::function<void(const QString &text)> copyText;
        std::function<void(const QList<QUrl> &urls)> trash;

        // The application's own: `browser`, the closer looks' viewer, the sort runs for files handed in, the rename
        // review of renaming in place, the desktop for the rest.
        static Actions standard(CloserLooks &looks, SortRuns &sortRuns, RenameInPlace &renaming, Browser &browser);
    };

    BrowserMenu(Browser &browser, Actions actions, std::function<QList<QUrl>()> watched, QObject *parent = nullptr);
    // The menu of `browser`, with the standard actions and the watched folders.
    static BrowserMenu *make(const WatchedFolders &watched, CloserLooks &looks, SortRuns &sortRuns,
                             RenameInPlace &renaming, Browser &browser, QObject *parent);

    // What the menu acts on: the selected items of `all` in their order when the item is selected, else the item.
    static QList<QUrl> targets(const BrowserItem &item, const QList<BrowserItem> &all, const QSet<QUrl> &selection);
    // The targets that are no folder in `all` (a target not in `all` counts as a file).
    static QList<QUrl> fileTargets(const QList<QUrl> &targets, const QList<BrowserItem> &all);
    // The entries top to bottom; a watched folder matches the item by path.
    static QList<Entry> entries(const BrowserItem &item, const QList<BrowserItem> &all, const QSet<QUrl> &selection,
                                const QList<QUrl> &watched);

    // The same for an item the browser shows: a list of {action, text, enabled, destructive} maps; empty when the
    // URL is not shown.
    Q_INVOKABLE QVariantList entriesFor(const QUrl &item) const;
    // Takes the entry named `action` (the names of Action) for a shown item; nothing when it is not shown.
    Q_INVOKABLE void trigger(const QString &action, const QUrl &item) const;
    void act(Action action, const BrowserItem &item) const;

    static QString name(Action action);

private:
    const BrowserItem *shownItem(const QUrl &url) const;

    Browser &m_browser;
    Actions m_actions;
    std::function<QList<QUrl>()> m_watched;
};

} // namespace pellam
