// How a folder page's board is laid out: which cards go to which side column, the headings over them, the widths of
// the sides and the stage, the fold into one column, and when the quiet page shows.
#pragma once

#include "Look/RowList.h"
#include "Screens/FolderView/Page/Board.h"
#include "Screens/FolderView/Page/FolderViewModel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pellam {

// Made by BoardView.qml over the page, which must outlive it; main thread only. It keeps the last layout it worked
// out from the page's board and says when it changes. Nothing fails: without a page it lays out an empty board.
class BoardLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pellam::FolderViewModel *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(bool folded READ folded NOTIFY widthChanged)
    Q_PROPERTY(qreal stageWidth READ stageWidth NOTIFY widthChanged)
    Q_PROPERTY(qreal sideWidth READ sideWidth NOTIFY widthChanged)
    // The cards' grid in a side column: how many columns, and each cell's width.
    Q_PROPERTY(int gridColumns READ gridColumns NOTIFY widthChanged)
    Q_PROPERTY(qreal cellWidth READ cellWidth NOTIFY widthChanged)
    Q_PROPERTY(QString leftHeading READ leftHeading NOTIFY cardsChanged)
    Q_PROPERTY(bool leftHeadingShown READ leftHeadingShown NOTIFY cardsChanged)
    // Each side's card ids, changed row by row: a card that stays keeps its delegate.
    Q_PROPERTY(pellam::RowList *leftCards READ leftCards CONSTANT)
    Q_PROPERTY(QString rightHeading READ rightHeading NOTIFY cardsChanged)
    Q_PROPERTY(bool rightHeadingShown READ rightHeadingShown NOTIFY cardsChanged)
    Q_PROPERTY(pellam::RowList *rightCards READ rightCards CONSTANT)
    // The duplicates card's id, empty when the board has none.
    Q_PROPERTY(QString duplicatesCard READ duplicatesCard NOTIFY cardsChanged)
    Q_PROPERTY(bool stillnessShown READ stillnessShown NOTIFY cardsChanged)

public:
    // One side column: its heading, none for a side that shows its label unseen, and its cards in order.
    struct Side
    {
        std::optional<QString> heading;
        QList<CardModel> cards;
    };
    struct Sides
    {
        Side left;
        Side right;
    };
    struct Widths
    {
        bool folded = false;
        qreal stage = 0;
        qreal side = 0;

        friend bool operator==(const Widths &, const Widths &) = default;
    };

    // Photos left and everything else right when there are both; else the cards dealt alternately, left first.
    static Sides sides(const Board &board);
    // Three columns from 740 up; below, the stage over the two sides.
    static Widths widths(qreal width);
    // The adaptive grid of a side column `width` wide: cells of at least 180, 12 apart.
    static int gridColumns(qreal width);
    static qreal cellWidth(qreal width);
    // The quiet page shows when no card is on a side and the folder is not being read.
    static bool showsStillness(const Board &board, bool scanning);
    // Photo cards lay out their slots in a row, the others in a grid.
    Q_INVOKABLE static bool grid(const QString &card) { return !CardModel{card, {}, {}}.isPhotos(); }

    explicit BoardLayout(QObject *parent = nullptr);

    FolderViewModel *page() const { return m_page; }
    void setPage(FolderViewModel *page);
    qreal width() const { return m_width; }
    void setWidth(qreal width);
    bool folded() const { return widths(m_width).folded; }
    qreal stageWidth() const { return widths(m_width).stage; }
    qreal sideWidth() const { return widths(m_width).side; }
    int gridColumns() const { return gridColumns(sideWidth()); }
    qreal cellWidth() const { return cellWidth(sideWidth()); }
    QString leftHeading() const { return heading(m_leftHeading); }
    bool leftHeadingShown() const { return m_leftHeading.has_value(); }
    RowList *leftCards() { return &m_leftCards; }
    QString rightHeading() const { return heading(m_rightHeading); }
    bool rightHeadingShown() const { return m_rightHeading.has_value(); }
    RowList *rightCards() { return &m_rightCards; }
    QString duplicatesCard() const { return m_duplicates; }
    bool stillnessShown() const { return m_stillness; }

signals:
    void pageChanged();
    void widthChanged();
    // The headings, the duplicates card or the quiet page changed.
    void cardsChanged();

private:
    // A side without a heading still lays out "Folders", unseen, so both sides' cards start level.
    static QString heading(const std::optional<QString> &text) { return text.value_or(QStringLiteral("Folders")); }
    void update();

    QPointer<FolderViewModel> m_page;
    QMetaObject::Connection m_pageChanged;
    qreal m_width = 0;
    // Only what the view shows is kept, so a card's files changing lays nothing out again.
    std::optional<QString> m_leftHeading;
    std::optional<QString> m_rightHeading;
    // Rows of one role, "key": the card's id.
    RowList m_leftCards{{"key"}};
    RowList m_rightCards{{"key"}};
    QString m_duplicates;
    bool m_stillness = false;
};

} // namespace pellam
