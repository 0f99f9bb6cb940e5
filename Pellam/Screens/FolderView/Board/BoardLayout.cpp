// The board's sides, headings and widths.
#include "Screens/FolderView/Board/BoardLayout.h"

#include <algorithm>
#include <cmath>

namespace pellam {
namespace {

// Splits a board's cards between two side columns and works out the column and grid sizes from the
// page's width. The static functions hold the rules and depend only on their arguments. A new
// page, and each `changed` from it, runs update, which feeds the row lists and then signals if a
// heading, the duplicates card or the stillness differs. Sizes are not stored: the getters derive
// them again from the one width kept.
constexpr qreal foldBelow = 740;
constexpr qreal foldedStage = 420;
constexpr qreal foldedSpacing = 20;
// Two gaps of 28 between the three columns.
constexpr qreal gaps = 56;
constexpr qreal cellMinimum = 180;
constexpr qreal cellSpacing = 12;

// A side's rows: each card's id.
QList<QVariantMap> rows(const QList<CardModel> &cards)
{
    QList<QVariantMap> list;
    list.reserve(cards.size());
    for (const CardModel &card : cards)
        list.append({{QStringLiteral("key"), card.id}});
    return list;
}

} // namespace

BoardLayout::Sides BoardLayout::sides(const Board &board)
{
    if (!board.photos.isEmpty() && !board.others.isEmpty())
        return {{QStringLiteral("Photos"), board.photos}, {QStringLiteral("Everything else"), board.others}};
    // One of the two lists is empty here, so joining them keeps the other's order. Cards a, b, c
    // put a and c on the left and b on the right, which gets no heading.
    const QList<CardModel> cards = board.photos + board.others;
    Sides sides;
    for (qsizetype index = 0; index < cards.size(); ++index)
        (index % 2 == 0 ? sides.left : sides.right).cards.append(cards[index]);
    if (!cards.isEmpty())
        sides.left.heading = board.others.isEmpty() ? QStringLiteral("Photos") : QStringLiteral("Folders");
    return sides;
}

BoardLayout::Widths BoardLayout::widths(qreal width)
{
    if (width < foldBelow)
        return {true, std::min(width, foldedStage), std::max<qreal>(0, (width - foldedSpacing) * 0.5)};
    // At 1200 the stage is 360 and each side (1200 - 360 - 56) / 2 = 392; at 740 the floor of 310
    // leaves sides of 187.
    const qreal stage = std::min<qreal>(std::max<qreal>(width * 0.3, 310), 400);
    return {false, stage, (width - stage - gaps) * 0.5};
}

int BoardLayout::gridColumns(qreal width)
{
    // n cells have only n - 1 gaps, so one gap is added before dividing by 192: 372 fits two
    // columns, 371 just one. At least one column also keeps cellWidth from dividing by zero.
    return std::max(1, int(std::floor((width + cellSpacing) / (cellMinimum + cellSpacing))));
}

qreal BoardLayout::cellWidth(qreal width)
{
    const int columns = gridColumns(width);
    return std::max<qreal>(0, (width - cellSpacing * (columns - 1)) / columns);
}

bool BoardLayout::showsStillness(const Board &board, bool scanning)
{
    return board.photos.isEmpty() && board.others.isEmpty() && !scanning;
}

BoardLayout::BoardLayout(QObject *parent) : QObject(parent) {}

void BoardLayout::setPage(FolderViewModel *page)
{
    if (page == m_page)
        return;
    disconnect(m_pageChanged);
    m_page = page;
    if (page)
        m_pageChanged = connect(page, &FolderViewModel::changed, this, &BoardLayout::update);
    emit pageChanged();
    update();
}

void BoardLayout::setWidth(qreal width)
{
    if (width == m_width)
        return;
    m_width = width;
    emit widthChanged();
}

void BoardLayout::update()
{
    const Board board = m_page ? m_page->board() : Board{};
    const Sides sides = BoardLayout::sides(board);
    const QString duplicates = board.duplicates ? board.duplicates->id : QString();
    const bool stillness = m_page && showsStillness(board, m_page->scanning());
    // The rows go first because the comparison below ignores them: new cards under the same
    // headings change the lists without `cardsChanged`.
    m_leftCards.update(rows(sides.left.cards));
    m_rightCards.update(rows(sides.right.cards));
    if (sides.left.heading == m_leftHeading && sides.right.heading == m_rightHeading && duplicates == m_duplicates &&
        stillness == m_stillness)
        return;
    m_leftHeading = sides.left.heading;
    m_rightHeading = sides.right.heading;
    m_duplicates = duplicates;
    m_stillness = stillness;
    emit cardsChanged();
}

} // namespace pellam
