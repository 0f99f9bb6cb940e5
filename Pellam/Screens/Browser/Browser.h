// The in-application file browser's model: one folder listed, filtered, ordered, navigated and watched live.
#pragma once

#include "Model/BrowserItem.h"
#include "Model/Revealer.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace pellam {

class FolderWake;
class UserDefaults;

// The shown items as a list model for the grid and the list. Roles: url, name, isFolder, modified (a date), size,
// kind, selected. Owned by its Browser; main thread only.
class BrowserItems : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { urlRole = Qt::UserRole + 1, nameRole, isFolderRole, modifiedRole, sizeRole, kindRole, selectedRole };

    explicit BrowserItems(const class Browser &browser);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    friend class Browser;
    const Browser &m_browser;
};

// One browser for the run, made by the shell at the home folder; the model reveals files in it. Main thread only:
// listings run on the thread pool and come back to the main thread, where a result for a folder no longer shown, or
// from a reload that a later one replaced, is dropped. The live watch (inotify on a thread of its own) turns each wake
// into one reload. Every field's signal is emitted only when its value changes. Nothing here fails towards its caller:
// a folder that can't be read lists as empty, one that can't be watched is shown without live updates.
class Browser : public QObject, public Revealer
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The browser is the shell's")
    Q_PROPERTY(QUrl location READ location NOTIFY locationChanged)
    Q_PROPERTY(QList<QUrl> path READ path NOTIFY locationChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemsChanged)
    Q_PROPERTY(int leftOut READ leftOut NOTIFY leftOutChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QList<QUrl> selection READ selectionList WRITE setSelectionList NOTIFY selectionChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(QString style READ styleText WRITE setStyleText NOTIFY styleChanged)
    Q_PROPERTY(QString order READ orderText WRITE setOrderText NOTIFY orderChanged)
    Q_PROPERTY(QStringList orders READ orderTexts CONSTANT)
    Q_PROPERTY(QList<QUrl> back READ back NOTIFY backChanged)
    Q_PROPERTY(QList<QUrl> ahead READ ahead NOTIFY aheadChanged)
    Q_PROPERTY(QAbstractListModel *shown READ shownModel CONSTANT)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY shownChanged)
    Q_PROPERTY(bool watching READ watching NOTIFY watchingChanged)

public:
    enum class Style { grid, list };
    enum class Order { name, modified, kind, size };
    static QString rawValue(Style style);
    static QString rawValue(Order order);
    // Every order, in the sort menu's order.
    static const QList<Order> &allOrders();

    // What one listing of a folder found: at most `cap` items, folders first, and how many visible entries it saw.
    struct Listing
    {
        QList<BrowserItem> items;
        qsizetype total = 0;
    };
    static constexpr qsizetype cap = 20000;

    // Keeps `location` as given; reads "browserStyle" and "browserOrder" from `defaults` and writes both back. Lists
    // and watches nothing yet.
    Browser(const QUrl &location, std::shared_ptr<UserDefaults> defaults, QObject *parent = nullptr);
    ~Browser() override;

    const QUrl &location() const { return m_location; }
    const QList<BrowserItem> &items() const { return m_items; }
    int itemCount() const { return int(m_items.size()); }
    int leftOut() const { return int(m_leftOut); }
    bool loading() const { return m_loading; }

    const QSet<QUrl> &selection() const { return m_selection; }
    void setSelection(const QSet<QUrl> &value);
    QList<QUrl> selectionList() const;
    void setSelectionList(const QList<QUrl> &value);
    Q_INVOKABLE bool isSelected(const QUrl &url) const { return m_selection.contains(url); }

    const QString &filter() const { return m_filter; }
    void setFilter(const QString &value);
    // Each assignment writes its key, equal or not.
    Style style() const { return m_style; }
    void setStyle(Style value);
    QString styleText() const { return rawValue(m_style); }
    void setStyleText(const QString &value);
    Order order() const { return m_order; }
    void setOrder(Order value);
    QString orderText() const { return rawValue(m_order); }
    void setOrderText(const QString &value);
    static QStringList orderTexts();

    // Folders to go back to and forward to, the most recent last.
    const QList<QUrl> &back() const { return m_back; }
    const QList<QUrl> &ahead() const { return m_ahead; }

    // `items` filtered by `filter` and sorted by `order`, folders first; worked out once per change of those three.
    const QList<BrowserItem> &shown() const { return m_shown; }
    QAbstractListModel *shownModel() { return &m_shownModel; }
    int shownCount() const { return int(m_shown.size()); }

    // The folders from the home folder (or "/", outside it) down to `location`.
    QList<QUrl> path() const;

    // Lists `location` again; the old items stay until the new listing lands.
    Q_INVOKABLE void reload();
    // Replaces the live watch by one on `location`.
    Q_INVOKABLE void watch();
    bool watching() const { return m_watcher != nullptr; }

    // Shows `to` (standardized) with `selecting` selected; `remember` keeps the way back when the folder changes.
    Q_INVOKABLE void go(const QUrl &to, const QList<QUrl> &selecting = {}, bool remember = true);
    void reveal(const QUrl &folder, const QList<QUrl> &selection) override { go(folder, selection, true); }
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();
    Q_INVOKABLE void goUp();

    // The listing of `folder`: any thread, no browser state. Blocks while it reads.
    static Listing list(const QUrl &folder);
    // The home folder, the standard folders, then `watched`, each path once; the URLs as given.
    static QList<QUrl> places(const QList<QUrl> &watched);
    Q_INVOKABLE QList<QUrl> placesWith(const QList<QUrl> &watched) const { return places(watched); }

    // For the page: the name to show for a folder, the free space where `location` lives (nothing: unknown).
    Q_INVOKABLE QString displayName(const QUrl &url) const;
    Q_INVOKABLE QVariant freeSpace() const;

signals:
    void locationChanged();
    void itemsChanged();
    void leftOutChanged();
    void loadingChanged();
    void selectionChanged();
    void filterChanged();
    void styleChanged();
    void orderChanged();
    void backChanged();
    void aheadChanged();
    void shownChanged();
    void watchingChanged();
    // A listing of `location` landed (after the fields it changed announced themselves).
    void listed();

private:
    struct Accepted;
    void accept(quint64 reading, const QUrl &folder, std::shared_ptr<Accepted> result);
    void setLocation(const QUrl &value);
    void setBack(const QList<QUrl> &value);
    void setAhead(const QList<QUrl> &value);
    void setLoading(bool value);
    void updateShown();
    void step(QList<QUrl> &from, QList<QUrl> &to);

    QUrl m_location;
    QList<BrowserItem> m_items;
    // The place of each item in name order (equal names share one), parallel to `m_items`.
    std::vector<int> m_nameRanks;
    qsizetype m_leftOut = 0;
    bool m_loading = false;
    QSet<QUrl> m_selection;
    QString m_filter;
    Style m_style = Style::grid;
    Order m_order = Order::name;
    std::shared_ptr<UserDefaults> m_defaults;
    QList<QUrl> m_back;
    QList<QUrl> m_ahead;
    QList<BrowserItem> m_shown;
    BrowserItems m_shownModel{*this};
    std::unique_ptr<FolderWake> m_watcher;
    // The reload whose result may land; older ones are dropped when they arrive.
    quint64 m_reading = 0;
};

} // namespace pellam
