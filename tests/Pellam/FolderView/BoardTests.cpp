// The folder page's board without a window: the cards and their order and titles, the sides and widths of the board
// view, the pond's caption and the quiet page's list of recent changes.
#include "Screens/FolderView/Board/BoardLayout.h"
#include "Screens/FolderView/Board/SphereStageModel.h"
#include "Screens/FolderView/Board/StillnessModel.h"
#include "Screens/FolderView/Page/Board.h"

#include <QLocale>
#include <QUuid>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// These checks run the folder page's rules on plain values, with no window and no event loop.
// proposal() and waitingFor() turn a list of card ids into a FolderState with one waiting file for
// each id, Board::of() groups that state into cards, and ids() cuts the cards down for comparing.
// The layout checks take such a board or a bare width, and the pond and quiet page rules are fed
// literals. Tables of cases name the case in their failure messages. The tests share this constant
// folder and the process's default locale, which one test changes and sets to C at its end.
const FileUrl downloads = FileUrl::fromPath(u"/srv/ann/Downloads"_s);

// A proposal for `name` in Downloads going to the folder `to` under /srv/ann, or staying where it is.
Proposal proposal(const QString &name, const std::optional<QString> &to)
{
    // Stays unset when `to` is unset, which is how a proposal says that its file keeps its folder.
    std::optional<FileUrl> folder;
    if (to)
        folder = FileUrl::fromPath(u"/srv/ann/"_s + *to);
    // The present name is passed again as the new name, so the proposal moves a file without
    // renaming it; a later check on `newName` relies on that.
    return Proposal(downloads.appending(name), name, folder, FileCategory::other, QString(),
                    Proposal::Source::unchanged, std::nullopt);
}

// One waiting file for each card of `cards` ("Renamed in place" stays where it is).
FolderState waitingFor(const QStringList &cards)
{
    FolderState state;
    for (const QString &card : cards) {
        // Slashes become dashes, so "Images/Misc" gives "Images-Misc.pdf" directly in Downloads
        // instead of a file in a subfolder. replace() edits the string in place, hence the copy of
        // the const `card`.
        const QString name = QString(card).replace(u'/', u'-') + u".pdf"_s;
        // Wrapping `card` in std::optional gives both branches a common type, which std::nullopt
        // and a bare QString do not have.
        state.proposals.append(proposal(name, card == u"Renamed in place"_s ? std::nullopt : std::optional(card)));
    }
    return state;
}

// Comparing whole id lists checks the number of cards and their order in one go.
QStringList ids(const QList<CardModel> &cards)
{
    QStringList list;
    for (const CardModel &card : cards)
        list.append(card.id);
    return list;
}

TEST(BoardOrder, OccasionsThemesPicturesThenTheKindsThenByNameDuplicatesLast)
{
    // The ids go in jumbled, with "Zeta" first and "Duplicates" ahead of "Images", so the expected
    // order cannot come from the order of the input.
    const Board board = Board::of(waitingFor({u"Zeta"_s, u"Renamed in place"_s, u"Finance"_s, u"Images/Food & drinks"_s,
                                              u"Events/2024-05 Paris"_s, u"Documents"_s, u"Duplicates"_s, u"Images"_s,
                                              u"Video/Screen recordings"_s, u"Images/Misc"_s}),
                                  {});
    const QStringList photos{u"Events/2024-05 Paris"_s, u"Images/Food & drinks"_s, u"Images"_s, u"Images/Misc"_s};
    // "Finance" stands before "Documents", so the kinds follow a ranking of their own and not the
    // alphabet; the two cards that are no kind come after them by name.
    const QStringList others{u"Finance"_s, u"Documents"_s, u"Video/Screen recordings"_s, u"Renamed in place"_s,
                             u"Zeta"_s};
    EXPECT_EQ(ids(board.photos), photos);
    EXPECT_EQ(ids(board.others), others);
    // Fatal on failure, because the next check dereferences the card.
    ASSERT_TRUE(board.duplicates);
    EXPECT_EQ(board.duplicates->id, u"Duplicates"_s);
    EXPECT_EQ(ids(board.all()), photos + others + QStringList{u"Duplicates"_s});
    EXPECT_EQ(board.card(u"Zeta"_s)->planned.size(), 1);
    // An id without a card gives an empty result, so callers have to test it before they use `->`.
    EXPECT_FALSE(board.card(u"Nowhere"_s));
}

TEST(BoardOrder, EdgeCases)
{
    const Board empty = Board::of({}, {});
    EXPECT_TRUE(empty.photos.isEmpty());
    EXPECT_TRUE(empty.others.isEmpty());
    EXPECT_FALSE(empty.duplicates);
    EXPECT_TRUE(empty.all().isEmpty());

    // The path of the events folder alone is no photo card; only "Duplicates" exactly is the duplicates card; a card
    // under "Images/" that is no theme ranks with the pictures' kind, after the plain "Images" card.
    FolderState oddState = waitingFor({u"Events"_s, u"Old"_s, u"Images/Misc"_s, u"Images"_s});
    // `groups` maps a file's original URL to the card chosen for it, which outweighs the folder in
    // its proposal. Index 1 is the file made for "Old", so that card loses its one file and
    // "Duplicates/Old" appears in its place.
    oddState.groups.insert(oddState.proposals[1].original(), u"Duplicates/Old"_s);
    const Board odd = Board::of(oddState, {});
    EXPECT_EQ(ids(odd.photos), (QStringList{u"Images"_s, u"Images/Misc"_s}));
    EXPECT_EQ(ids(odd.others), (QStringList{u"Duplicates/Old"_s, u"Events"_s}));
    EXPECT_FALSE(odd.duplicates);

    // Two cards under one kind's folder go by their paths.
    const Board alike = Board::of(waitingFor({u"Finance/Taxes"_s, u"Finance/Bills"_s, u"Finance"_s}), {});
    EXPECT_EQ(ids(alike.others), (QStringList{u"Finance"_s, u"Finance/Bills"_s, u"Finance/Taxes"_s}));

    // A file the user moved to another card is on that card; a card of sorted files only still shows, in its place.
    FolderState state = waitingFor({u"Finance"_s, u"Documents"_s});
    // The first proposal is the file of "Finance". With its one file gone that card must vanish,
    // and "Zeta" exists through this entry alone.
    state.groups.insert(state.proposals.first().original(), u"Zeta"_s);
    // A sorted file gives where it lies now, where it came from and its card id, in that order. No
    // proposal goes to "Images" here, so the card rests on this record.
    state.sorted.append({FileUrl::fromPath(u"/srv/ann/Images/a.jpg"_s), downloads.appending(u"a.jpg"_s), u"Images"_s});
    const Board moved = Board::of(state, {});
    EXPECT_EQ(ids(moved.photos), QStringList{u"Images"_s});
    EXPECT_EQ(ids(moved.others), (QStringList{u"Documents"_s, u"Zeta"_s}));
    // The name still comes from the first card id, which shows that the file itself changed cards.
    EXPECT_EQ(moved.card(u"Zeta"_s)->planned.first().newName, u"Finance.pdf"_s);
    EXPECT_EQ(moved.card(u"Images"_s)->sorted.size(), 1);
    EXPECT_TRUE(moved.card(u"Images"_s)->planned.isEmpty());

    // A folder the user renamed keeps its card: "Money" is the "Finance" card.
    const Board renamed = Board::of(waitingFor({u"Money"_s}), {{u"Finance"_s, u"Money"_s}});
    // The second argument of Board::of() maps a card id to the user's name for it. The proposal
    // goes to the folder "Money", and the board has to look that name up backwards to arrive at
    // "Finance".
    EXPECT_EQ(ids(renamed.others), QStringList{u"Finance"_s});
}

TEST(CardTitles, OtherPhotosTheUsersNamesAndOccasionsWithoutTheirDate)
{
    // "Documents" has an entry with a null name, which counts as no name: its title stays
    // "Documents".
    const QMap<QString, QString> names{{u"Finance"_s, u"Money"_s}, {u"Documents"_s, QString()}};
    const struct
    {
        QString id;
        QString title;
        // The part of the id before the slash, or unset for an id without one: "Finance/Taxes" has
        // the family "Finance" and the title "Taxes".
        std::optional<QString> family;
        // True for "Images" and for paths under "Images/" or "Events/", but false for "Events"
        // alone.
        bool photos;
    } cases[] = {
        {u"Images"_s, u"Other photos"_s, std::nullopt, true},
        {u"Finance"_s, u"Money"_s, std::nullopt, false},
        {u"Documents"_s, u"Documents"_s, std::nullopt, false},
        {u"Finance/Taxes"_s, u"Taxes"_s, u"Finance"_s, false},
        {u"Events/2024-05 Paris"_s, u"Paris"_s, u"Events"_s, true},
        {u"Events/Paris 2024-05-01"_s, u"Paris"_s, u"Events"_s, true},
        {u"Images/Food & drinks"_s, u"Food & drinks"_s, u"Images"_s, true},
        {u"Events"_s, u"Events"_s, std::nullopt, false},
        {u"Renamed in place"_s, u"Renamed in place"_s, std::nullopt, false},
    };
    for (const auto &each : cases) {
        // Nothing but the id is filled in, so family and photo status follow from the id, and the
        // title from the id and `names`.
        const CardModel card{each.id, {}, {}};
        EXPECT_EQ(card.title(names), each.title) << each.id.toStdString();
        EXPECT_EQ(card.family(), each.family) << each.id.toStdString();
        EXPECT_EQ(card.isPhotos(), each.photos) << each.id.toStdString();
    }
}

// With both sorts of cards, photos go left and the others right. With one sort, the board's order
// is dealt out in turn: Finance, Documents, Alpha, Beta, Zeta puts the first, third and fifth on
// the left and the second and fourth on the right. The single heading then stands over the left
// side.
TEST(BoardSides, PhotosAndEverythingElseOrDealtAlternately)
{
    const struct
    {
        QStringList cards;
        // Unset means that the side shows no heading, as on both sides of a board without side
        // cards.
        std::optional<QString> leftHeading;
        QStringList left;
        QStringList right;
        std::optional<QString> rightHeading;
    } cases[] = {
        {{u"Images"_s, u"Events/Party"_s, u"Finance"_s, u"Documents"_s, u"Zeta"_s},
         u"Photos"_s,
         {u"Events/Party"_s, u"Images"_s},
         {u"Finance"_s, u"Documents"_s, u"Zeta"_s},
         u"Everything else"_s},
        {{u"Finance"_s, u"Documents"_s, u"Zeta"_s, u"Alpha"_s, u"Beta"_s},
         u"Folders"_s,
         {u"Finance"_s, u"Alpha"_s, u"Zeta"_s},
         {u"Documents"_s, u"Beta"_s},
         std::nullopt},
        {{u"Images"_s, u"Events/Party"_s, u"Images/Food & drinks"_s},
         u"Photos"_s,
         {u"Events/Party"_s, u"Images"_s},
         {u"Images/Food & drinks"_s},
         std::nullopt},
        {{}, std::nullopt, {}, {}, std::nullopt},
        // The duplicates card belongs to the stage.
        {{u"Duplicates"_s}, std::nullopt, {}, {}, std::nullopt},
    };
    for (const auto &each : cases) {
        const BoardLayout::Sides sides = BoardLayout::sides(Board::of(waitingFor(each.cards), {}));
        const std::string name = each.cards.join(u", "_s).toStdString();
        EXPECT_EQ(sides.left.heading, each.leftHeading) << name;
        EXPECT_EQ(ids(sides.left.cards), each.left) << name;
        EXPECT_EQ(ids(sides.right.cards), each.right) << name;
        EXPECT_EQ(sides.right.heading, each.rightHeading) << name;
    }
}

// The second argument says whether the folder is being read, and it hides the quiet page even on
// an empty board. A duplicates card does not count as a side card, while one card on either side
// is enough to hide the page.
TEST(BoardSides, TheQuietPageOnlyWithNoSideCardsAndNothingBeingRead)
{
    EXPECT_TRUE(BoardLayout::showsStillness(Board::of({}, {}), false));
    EXPECT_FALSE(BoardLayout::showsStillness(Board::of({}, {}), true));
    EXPECT_TRUE(BoardLayout::showsStillness(Board::of(waitingFor({u"Duplicates"_s}), {}), false));
    EXPECT_FALSE(BoardLayout::showsStillness(Board::of(waitingFor({u"Finance"_s}), {}), false));
    EXPECT_FALSE(BoardLayout::showsStillness(Board::of(waitingFor({u"Images"_s}), {}), false));
}

// Each result holds the folded flag, the stage's width and one side's width. Unfolded, the sides
// share what the stage and two gaps of 28 leave: (900 − 310 − 56) / 2 = 267. Folded, the stage
// takes up to 420 and the sides share the full width less one gap of 20: (739 − 20) / 2 = 359.5.
// At 300 the stage shrinks to the width there is.
TEST(BoardWidths, StageAndSidesFoldBelow740)
{
    const struct
    {
        qreal width;
        BoardLayout::Widths widths;
    } cases[] = {
        {1360, {false, 400, 452}}, {900, {false, 310, 267}},  {740, {false, 310, 187}},
        {2000, {false, 400, 772}}, {739, {true, 420, 359.5}}, {300, {true, 300, 140}},
    };
    for (const auto &each : cases)
        EXPECT_EQ(BoardLayout::widths(each.width), each.widths) << each.width;
}

// Columns are 12 apart and one is added while each cell keeps 180. At 372 two columns give (372 −
// 12) / 2 = 180, but at 371 they would give 179.5, so one column takes the whole width. The count
// does not drop below one: at 120 the single cell is narrower than 180.
TEST(BoardWidths, SideGridsHaveCellsOfAtLeast180)
{
    const struct
    {
        qreal width;
        int columns;
        qreal cell;
    } cases[] = {{452, 2, 220}, {372, 2, 180}, {371, 1, 371}, {120, 1, 120}, {588, 3, 188}};
    for (const auto &each : cases) {
        EXPECT_EQ(BoardLayout::gridColumns(each.width), each.columns) << each.width;
        EXPECT_DOUBLE_EQ(BoardLayout::cellWidth(each.width), each.cell) << each.width;
    }
    // The card's id decides: a picture theme gets no grid, a plain folder card does.
    EXPECT_FALSE(BoardLayout::grid(u"Images/Food & drinks"_s));
    EXPECT_TRUE(BoardLayout::grid(u"Finance"_s));
}

// Reading outranks every other caption, even with 12 files waiting, but leaves the label alone. An
// empty pond says "all in order" once something was sorted and has no caption before that. The
// caption reads the same for one file or many, while the label switches between "file" and
// "files".
TEST(SphereStageRules, CaptionAndLabelCountTheProposals)
{
    const struct
    {
        bool scanning;
        bool empty;
        // Matters to an empty pond that is not being read; with files waiting, the caption is the
        // count whichever way this is set.
        bool nothingSorted;
        int waiting;
        QString caption;
        QString label;
    } cases[] = {
        {true, false, true, 12, u"reading the mess\u2026"_s, u"12 files waiting"_s},
        {true, true, true, 0, u"reading the mess\u2026"_s, u"Nothing waiting"_s},
        {false, true, true, 0, QString(), u"Nothing waiting"_s},
        {false, true, false, 0, u"all in order"_s, u"Nothing waiting"_s},
        {false, false, true, 1, u"1 waiting to bloom"_s, u"1 file waiting"_s},
        {false, false, false, 12, u"12 waiting to bloom"_s, u"12 files waiting"_s},
    };
    for (const auto &each : cases) {
        EXPECT_EQ(SphereStageModel::caption(each.scanning, each.empty, each.nothingSorted, each.waiting), each.caption)
            << each.caption.toStdString();
        EXPECT_EQ(SphereStageModel::label(each.empty, each.waiting), each.label) << each.label.toStdString();
    }
    // The deck decides first: a pond whose files all left is empty while the state still lists them.
    EXPECT_TRUE(SphereStageModel::isEmpty(true, false, false));
    // The second argument empties the pond only while the third is false, as the next check shows.
    EXPECT_TRUE(SphereStageModel::isEmpty(false, true, false));
    EXPECT_FALSE(SphereStageModel::isEmpty(false, true, true));
    EXPECT_FALSE(SphereStageModel::isEmpty(false, false, false));
    // It moves in an active window or while files leave, never under an open card.
    EXPECT_TRUE(SphereStageModel::isRunning(true, false, false));
    EXPECT_TRUE(SphereStageModel::isRunning(false, true, false));
    EXPECT_FALSE(SphereStageModel::isRunning(false, false, false));
    // The third argument, an open card, wins over both reasons to move.
    EXPECT_FALSE(SphereStageModel::isRunning(true, true, true));
}

// Builds a history record of one move. `undone` defaults to false because the tests need a single
// undone entry.
HistoryEntry moved(const QString &from, const QString &to, const QDateTime &date, bool undone = false)
{
    HistoryEntry entry;
    entry.id = QUuid::createUuid();
    entry.date = date;
    entry.from = FileUrl::fromPath(from);
    entry.to = FileUrl::fromPath(to);
    entry.undone = undone;
    return entry;
}

TEST(StillnessRules, TheThreeNewestFilesThatLeftTheFolder)
{
    // A fixed moment in UTC keeps the dates free of the machine's clock and time zone.
    const QDateTime noon(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);
    // Five entries qualify: a, b, c, d and f. The three others carry the newest date, so each
    // would head the list if its rule failed: x came from Desktop into Downloads, u was undone and
    // e left a subfolder. By age the five run b, d, c, a, f, and the cut after three drops a and
    // f.
    const QList<HistoryEntry> history{
        moved(u"/srv/ann/Downloads/a.pdf"_s, u"/srv/ann/Finance/A.pdf"_s, noon.addSecs(-500)),
        moved(u"/srv/ann/Downloads/b.pdf"_s, u"/srv/ann/Finance/B.pdf"_s, noon.addSecs(-100)),
        moved(u"/srv/ann/Desktop/x.pdf"_s, u"/srv/ann/Downloads/X.pdf"_s, noon),
        moved(u"/srv/ann/Downloads/c.pdf"_s, u"/srv/ann/Documents/C.pdf"_s, noon.addSecs(-300)),
        moved(u"/srv/ann/Downloads/u.pdf"_s, u"/srv/ann/Documents/U.pdf"_s, noon, true),
        moved(u"/srv/ann/Downloads/d.pdf"_s, u"/srv/ann/Documents/D.pdf"_s, noon.addSecs(-100)),
        moved(u"/srv/ann/Downloads/Old/e.pdf"_s, u"/srv/ann/Documents/E.pdf"_s, noon),
        moved(u"/srv/ann/Downloads/f.pdf"_s, u"/srv/ann/Documents/F.pdf"_s, noon.addSecs(-900)),
    };
    QStringList names;
    for (const HistoryEntry &entry : StillnessModel::lately(history, downloads))
        names.append(entry.to.baseName());
    // Newest first; "B" and "D" share a date and keep the history's order.
    EXPECT_EQ(names, (QStringList{u"B"_s, u"D"_s, u"C"_s}));
    EXPECT_TRUE(StillnessModel::lately(history, FileUrl::fromPath(u"/srv/ann/Pictures"_s)).isEmpty());
    // Index 4 is the undone move. Alone in the history it still gives nothing, so no newer entries
    // are pushing it out.
    EXPECT_TRUE(StillnessModel::lately({history[4]}, downloads).isEmpty());
}

TEST(StillnessRules, RelativeDatesInTheLongNamedForm)
{
    // The wording follows the default locale, so it is fixed here before any text is made.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDateTime now(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);
    const struct
    {
        // Taken off `now` for the date under test. Eight days count as one week and 400 days as
        // one year, which the long form words as "last week" and "last year".
        qint64 secondsAgo;
        QString text;
    } cases[] = {{10, u"now"_s},
                 {120, u"2 minutes ago"_s},
                 {3 * 3600, u"3 hours ago"_s},
                 {86400, u"yesterday"_s},
                 {3 * 86400, u"3 days ago"_s},
                 {8 * 86400, u"last week"_s},
                 {400 * 86400, u"last year"_s}};
    for (const auto &each : cases)
        EXPECT_EQ(StillnessModel::relativeDate(now.addSecs(-each.secondsAgo), now), each.text) << each.secondsAgo;
    const HistoryEntry entry = moved(u"/srv/ann/Downloads/b.pdf"_s, u"/srv/ann/Finance/Bill.pdf"_s, now.addSecs(-7200));
    // The detail names the folder the file went to, not the file: "/srv/ann/Finance/Bill.pdf"
    // gives "Finance", and 7200 seconds give "2 hours ago".
    EXPECT_EQ(StillnessModel::detail(entry, now), u"Finance \u00b7 2 hours ago"_s);
    // The default locale belongs to the whole process. The checks above are not fatal, so a failed
    // one still reaches this line.
    QLocale::setDefault(QLocale::c());
}

} // namespace
