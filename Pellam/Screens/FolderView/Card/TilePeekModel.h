// The peek of one file tile on a folder card: the larger picture after the pointer rests on the tile, the tile's menu
// and the file under the pointer. TilePeek.qml wears it around a tile.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/Proposal.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/FolderView/Page/PageLink.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pellam {

// Made by TilePeek.qml over the page and the tile's file; the page must outlive it. A waiting file's proposal is the
// page's proposal for that file. The delay is measured on the page's clock: the timer only wakes `check`, so tests
// move the clock and call `check` themselves. Main thread only; nothing here fails.
class TilePeekModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pellam::FolderViewModel *page READ page WRITE setPage NOTIFY changed)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY changed)
    Q_PROPERTY(bool waiting READ waiting WRITE setWaiting NOTIFY changed)
    Q_PROPERTY(bool peeking READ peeking WRITE setPeeking NOTIFY peekingChanged)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QVariantList menu READ menu NOTIFY changed)

public:
    // How long the pointer rests on a tile before the peek opens.
    static constexpr qint64 restMilliseconds = 550;

    explicit TilePeekModel(QObject *parent = nullptr);

    FolderViewModel *page() const { return m_page; }
    void setPage(FolderViewModel *page);
    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    bool waiting() const { return m_waiting; }
    void setWaiting(bool waiting);
    bool peeking() const { return m_peeking; }
    void setPeeking(bool peeking);

    // The waiting file's proposal; none for a landed file or one the page no longer holds.
    std::optional<Proposal> proposal() const;
    // The proposed name of a waiting file, else the file's current name.
    QString name() const;
    QString hint() const;
    // Maps with "title", "symbol", "shortcut" and "action", or "divider".
    QVariantList menu() const;

    Q_INVOKABLE void enter();
    Q_INVOKABLE void leave();
    // Opens the peek once the pointer has rested long enough.
    Q_INVOKABLE void check();
    // Runs a menu entry's "action".
    Q_INVOKABLE void trigger(const QString &action);

signals:
    void changed();
    void peekingChanged();

private:
    FileUrl file() const { return FileUrl::fromPath(m_url.toLocalFile()); }
    QDateTime now() const;
    std::optional<FileUrl> selectedFolder() const;

    PageLink m_page;
    QUrl m_url;
    bool m_waiting = false;
    bool m_peeking = false;
    std::optional<QDateTime> m_restingSince;
    QTimer m_wake;
};

} // namespace pellam
