// The Browse page's rules: what its header, places, content card and footer show, and what clicks, double clicks,
// Space and Return do. The QML page binds to these and draws.
#pragma once

#include "Screens/Browser/Browser.h"
#include "Screens/Browser/BrowserMenu.h"

#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace pellam {

class CloserLooks;
class RenameInPlace;
class SortRuns;

// Made by the main window (tests make their own) over the one Browser, which it does not own and which must outlive
// it. Main thread only. Every derived text is worked out when read; `changed` tells the page that any of them may
// differ (the browser changed). Nothing fails: an unknown index does nothing.
class BrowserPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The browse page is made over the application's browser")
    Q_PROPERTY(pellam::Browser *browser READ browser CONSTANT)
    // The entries' file menu; none shows no menu.
    Q_PROPERTY(pellam::BrowserMenu *menu READ menu CONSTANT)
    // The window's title while the page shows: the name of the folder shown.
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // "spinner" while a first listing is read, "entries" when there is something to show, else "note".
    Q_PROPERTY(QString showing READ showing NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString capNote READ capNote NOTIFY changed)
    Q_PROPERTY(QString capTip READ capTip CONSTANT)
    Q_PROPERTY(QString freeText READ freeText NOTIFY changed)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY changed)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY changed)
    // The path bar: {url, name, current} from the outermost folder to the one shown.
    Q_PROPERTY(QVariantList path READ path NOTIFY changed)
    // The places row: {url, name, symbol, current}.
    Q_PROPERTY(QVariantList places READ places NOTIFY changed)
    // The shown index of the first selected entry, -1 with none: a layout coming on screen centres it.
    Q_PROPERTY(int firstPicked READ firstPicked NOTIFY changed)

public:
    // What the page asks of the rest of the application.
    struct Actions
    {
        // The full-window viewer on `url`, stepping through `among`.
        std::function<void(const QUrl &url, const QList<QUrl> &among)> look;
        // The file opened by its own application.
        std::function<void(const QUrl &url)> open;

        // The application's own, as the file menu does them.
        static Actions standard(CloserLooks &looks, SortRuns &sortRuns, RenameInPlace &renaming, Browser &browser);
    };

    // `menu`, when given, is the entries' file menu; it must outlive the page.
    BrowserPage(Browser &browser, Actions actions, BrowserMenu *menu = nullptr, QObject *parent = nullptr);

    Browser *browser() const { return m_browser; }
    BrowserMenu *menu() const { return m_menu; }
    void setWatched(const QList<QUrl> &watched);

    QString title() const;
    QString showing() const;
    QString emptyText() const;
    QString countText() const;
    QString capNote() const;
    static QString capTip();
    QString freeText() const;
    static QString hint();
    bool canGoBack() const;
    bool canGoForward() const;
    bool canGoUp() const;
    QVariantList path() const;
    QVariantList places() const;
    int firstPicked() const;

    // The symbol of a place: the house, the standard folders' own, else a folder.
    static QString symbol(const QUrl &place);
    // The list's columns: the date abbreviated with a short time in the user's locale; "—" for a folder's size,
    // else the byte count in file style.
    Q_INVOKABLE static QString modifiedText(const QDateTime &modified);
    Q_INVOKABLE static QString sizeText(qint64 size, bool isFolder);
    // A grid cell's name: whole when it wraps into two lines of `width` in `font`, else shortened in the middle so
    // that it does and its extension stays in sight.
    Q_INVOKABLE static QString shortName(const QString &name, const QFont &font, qreal width);

    // The page comes on screen: the browser lists and watches its folder unless it already watches one.
    Q_INVOKABLE void start();
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();
    Q_INVOKABLE void goUp();
    // A path component or place: shown with nothing selected, the way back kept.
    Q_INVOKABLE void goTo(const QUrl &folder);

    // A click on the shown entry at `index` with the modifier keys held (Qt::KeyboardModifiers).
    Q_INVOKABLE void click(int index, int modifiers);
    // A double click: enters a folder, looks at a file among the shown files. The selection stays as it was
    // before the double click's first click.
    Q_INVOKABLE void doubleClick(int index);
    // A secondary click: asks the page to show the file menu of the entry, when there is one.
    Q_INVOKABLE void showMenu(int index);
    // What a drag of the shown entry carries: this entry alone.
    Q_INVOKABLE QVariantMap dragData(int index) const;

    // Space and Return on the focused content card; false when the key is not handled and passes on.
    Q_INVOKABLE bool pressSpace();
    Q_INVOKABLE bool pressReturn();

signals:
    void changed();
    void menuRequested(const QUrl &item);

private:
    const BrowserItem *entry(int index) const;
    QList<BrowserItem> picked() const;
    QList<QUrl> shownFiles() const;

    QPointer<Browser> m_browser;
    Actions m_actions;
    QPointer<BrowserMenu> m_menu;
    QList<QUrl> m_watched;
    // The selection a single click replaced, kept for the double click it may turn out to begin.
    struct Click
    {
        QUrl url;
        QSet<QUrl> before;
    };
    std::optional<Click> m_lastClick;
};

} // namespace pellam
