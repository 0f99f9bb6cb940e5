// What the pond of a folder page's stage says and shows: whether it is empty or still, whether it moves, its caption
// and spoken label, and the sizes of its water and blossom for the side the page gives it.
#pragma once

#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/FolderView/Page/PageLink.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Made by SphereStage.qml over the page, which must outlive it; main thread only. It reads the folder's state and
// deck when asked and says `changed` when either, the open card or the window's activity changes. Nothing fails.
class SphereStageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pellam::FolderViewModel *page READ page WRITE setPage NOTIFY changed)
    // The window is active (the view binds it); a pond in a background window only moves while files leave it.
    Q_PROPERTY(bool windowActive READ windowActive WRITE setWindowActive NOTIFY changed)
    // The pond's side, 340 unless the page sets it.
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(qreal waterWidth READ waterWidth NOTIFY changed)
    Q_PROPERTY(qreal waterHeight READ waterHeight NOTIFY changed)
    Q_PROPERTY(qreal bloomSize READ bloomSize NOTIFY changed)

public:
    // The pond's side where the page sets none, for the views to start from.
    enum Defaults { DefaultSize = 340 };
    Q_ENUM(Defaults)

    // The deck decides first: a pond whose files have all left is empty even while the state still lists them.
    static bool isEmpty(bool deckEmptied, bool sphereEmpty, bool scanning);
    static bool isRunning(bool windowActive, bool departing, bool cardOpen);
    // `waiting` counts the folder's proposals, not the files in the pond.
    static QString caption(bool scanning, bool empty, bool nothingSorted, int waiting);
    static QString label(bool empty, int waiting);

    explicit SphereStageModel(QObject *parent = nullptr);

    FolderViewModel *page() const { return m_page; }
    void setPage(FolderViewModel *page);
    bool windowActive() const { return m_windowActive; }
    void setWindowActive(bool active);
    qreal size() const { return m_size; }
    void setSize(qreal size);

    bool empty() const;
    bool running() const;
    QString caption() const;
    QString label() const;
    QString hint() const;
    qreal waterWidth() const { return m_size * 400 / 340; }
    qreal waterHeight() const { return waterWidth() * 0.56; }
    qreal bloomSize() const { return m_size * 190 / 340; }

signals:
    void changed();

private:
    PageLink m_page;
    bool m_windowActive = true;
    qreal m_size = DefaultSize;
};

} // namespace pellam
