// One destination card of a folder page: what it counts, shows and offers, and what it does when opened, dropped on
// or sealed. FolderCard.qml draws it.
#pragma once

#include "Screens/FolderView/Page/Board.h"
#include "Screens/FolderView/Page/FolderViewModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pellam {

class CardTally;
// Made by FolderCard.qml over the page and a card id; reads the card from the page's board on every change and
// keeps only the card's own view state (width, bloomed, receiving). The page must outlive it. Main thread only.
// Actions go to the model; a refused drop or a missing destination folder changes nothing and reports nothing.
class FolderCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pellam::FolderViewModel *page READ page WRITE setPage NOTIFY changed)
    Q_PROPERTY(QString cardId READ cardId WRITE setCardId NOTIFY changed)
    Q_PROPERTY(bool grid READ grid WRITE setGrid NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(bool sealed READ sealed NOTIFY changed)
    Q_PROPERTY(bool stamping READ stamping NOTIFY changed)
    Q_PROPERTY(bool duplicates READ duplicates NOTIFY changed)
    Q_PROPERTY(bool video READ video NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(bool counting READ counting NOTIFY changed)
    Q_PROPERTY(bool done READ done NOTIFY changed)
    Q_PROPERTY(int landings READ landings NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(double slotSize READ slotSize NOTIFY changed)
    Q_PROPERTY(int columns READ columns NOTIFY changed)
    Q_PROPERTY(double width READ width NOTIFY changed)
    Q_PROPERTY(int bloomed READ bloomed NOTIFY bloomedChanged)
    Q_PROPERTY(bool receiving READ receiving NOTIFY changed)
    Q_PROPERTY(bool focused READ focused NOTIFY changed)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)
    Q_PROPERTY(QString accessibleHint READ accessibleHint CONSTANT)
    Q_PROPERTY(QVariantList menu READ menu NOTIFY changed)

public:
    explicit FolderCardModel(QObject *parent = nullptr);

    FolderViewModel *page() const { return m_page; }
    void setPage(FolderViewModel *page);
    const QString &cardId() const { return m_cardId; }
    void setCardId(const QString &id);
    bool grid() const { return m_grid; }
    void setGrid(bool grid);

    // The card as the board has it now; an empty card of that id when the board has none.
    CardModel card() const;
    int sortedCount() const;
    int plannedCount() const;
    int total() const { return sortedCount() + plannedCount(); }
    int airborne() const;
    int landings() const;
    // Sorted files that finished their flight.
    int landed() const;
    bool done() const;
    bool counting() const;
    bool duplicates() const { return m_cardId == Proposal::duplicatesFolder; }

    QString title() const;
    QString symbol() const;
    bool sealed() const { return done() && !duplicates(); }
    bool stamping() const;
    bool video() const;
    // Landed files when counting, else every file.
    int count() const { return counting() ? landed() : total(); }
    // One map per slot shown: "kind" ("landed", "waiting" or "empty"), "url" (the file's place), "filled" (an empty
    // slot that counts toward the total).
    QVariantList tiles() const;
    double slotSize() const;
    int columns() const;
    double width() const { return m_width; }
    int bloomed() const { return m_bloomed; }
    bool receiving() const { return m_receiving; }
    bool focused() const;
    QString accessibleLabel() const;
    QString accessibleHint() const;
    // The context menu: maps with "title", "symbol", "shortcut" and "action", or "divider".
    QVariantList menu() const;
    // Where "Open in File Manager" goes: the folder of the first sorted file, else the first planned file's
    // destination. Present only when it is a directory on disk.
    std::optional<QString> destination() const;

    Q_INVOKABLE void open();
    // Runs a menu entry's "action".
    Q_INVOKABLE void trigger(const QString &action);
    // The card's frame in the page's studio space; widths within 0.5 of the last one keep the slot count.
    Q_INVOKABLE void place(const QRectF &frame);
    // A drag over the card, and its end; only a drag started inside the application lights the card.
    Q_INVOKABLE void dragEntered();
    Q_INVOKABLE void dragLeft();
    // True when the model moved at least one of the files onto this card.
    Q_INVOKABLE bool drop(const QList<QUrl> &urls);
    // A waiting tile of this card starts a drag.
    Q_INVOKABLE void dragStarted();

signals:
    void changed();
    void bloomedChanged();

private:
    void follow();
    void refresh();
    std::optional<FileUrl> selectedFolder() const;

    QPointer<FolderViewModel> m_page;
    QPointer<CardTally> m_tally;
    QString m_cardId;
    bool m_grid = false;
    double m_width = 200;
    int m_bloomed = 0;
    bool m_receiving = false;
    std::optional<bool> m_wasDone;
    QList<QMetaObject::Connection> m_followed;
};

} // namespace pellam
