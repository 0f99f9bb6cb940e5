// The board view on the real Qt Quick over a test model: which cards stand where, the quiet page, the duplicates
// card and the pond's frame; then the board in each phase drawn into PNGs, light and dark.
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Lesson.h"
#include "Model/WatchedFolders.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include "../GalleryFolder.h"
#include "../ItemTree.h"
#include "../SharedQuickEngine.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The real BoardView.qml over the page of Downloads in a test model, in a window of its own.
class BoardViewTest : public testing::Test
{
protected:
    // Each step needs the one before: the model makes the page's parts, the page is handed to the
    // QML on creation, and the content must exist before its environment is looked up. A failed
    // ASSERT here makes GoogleTest skip the test body but still run TearDown().
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The model's files live under the temporary home, so each test starts from a folder of
        // its own.
        model = std::make_unique<AppModel>(AppModel::Services::test(home.path()));
        model->watchedFolders().setFolders({folder});
        FolderViewModel::Services services;
        // No connection is registered under this name, so QDBusConnection gives an unconnected one
        // and the page has to show files by starting a program.
        services.fileManager.bus = QDBusConnection(u"no-bus"_s);
        // Records the command line instead of running it and reports success; tests read it back
        // from `started`.
        services.fileManager.start = [this](const QString &program, const QStringList &arguments) {
            started.append(program + u' ' + arguments.join(u' '));
            return true;
        };
        // The page's clock stands still, so relative dates come out the same on each run.
        services.now = [] { return now; };
        page = std::make_unique<FolderViewModel>(ScreenParts::folder(*model), folder, std::move(services));

        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&test::SharedQuickEngine::get());
        // The alias passes the root's `page` on to the board, so the page can be given to the root
        // as an initial property. The board starts 24 below the top and takes its width from the
        // root, which resize() sets.
        component.setData("import QtQuick\nimport Pellam\nRectangle {\n    property alias page: board.page\n"
                          "    color: EnvironmentValues.palette.canvasTop\n"
                          "    BoardView { id: board; objectName: \"board\"; y: 24; width: parent.width }\n"
                          "}",
                          QUrl(u"qrc:/board-view-test.qml"_s));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // Initial properties are set before creation completes, so the board's bindings don't
        // first run without a page.
        content = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(page.get())}}));
        ASSERT_TRUE(content) << component.errorString().toStdString();
        // The QObject parent owns the content; the parent item set next merely places it in the
        // scene. Both are needed: one to have it deleted with the window, the other to have it
        // drawn.
        content->setParent(window.get());
        content->setParentItem(window->contentItem());
        // With animations off, sizes and opacities can be checked without waiting for a transition
        // to end.
        environment()->setAnimationsOff(true);
        resize(1360, 760);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
    }
    // The window goes first and takes the QML items with it, while the page and the model they are
    // bound to still exist. `content` dangles from here on.
    void TearDown() override
    {
        window.reset();
        QLocale::setDefault(QLocale::c());
    }
    // The engine serves all tests of the suite, so it is released once, after the last of them has
    // dropped its window.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // An item placed by hand does not follow its window's size, so the content is resized along
    // with it.
    void resize(int width, int height)
    {
        window->resize(width, height);
        content->setSize(window->size());
    }
    EnvironmentValues *environment() const { return test::environmentOf(content); }
    // Looks at shown items alone, so a null result means missing or hidden, and the tests use it
    // for both.
    QQuickItem *find(const QString &name) const { return test::firstShownNamed(window->contentItem(), name); }
    // The shown items under `top`, in the order they are drawn.
    static QList<QQuickItem *> shownInside(QQuickItem *top)
    {
        // A parent comes before its children, and a hidden item is left out with everything under
        // it.
        QList<QQuickItem *> found;
        for (QQuickItem *child : top->childItems()) {
            if (child->isVisible())
                found += QList<QQuickItem *>{child} + shownInside(child);
        }
        return found;
    }
    // The card ids shown on a side, in their order.
    QStringList cardsOf(const QString &side) const
    {
        QStringList ids;
        // A side that is not shown gives the same empty list as a side without cards.
        QQuickItem *column = find(side);
        if (!column)
            return ids;
        for (QQuickItem *item : shownInside(column)) {
            // The delegates are named "card:" plus the card id, so dropping five characters turns
            // "card:Finance" into "Finance".
            if (item->objectName().startsWith(u"card:"_s) && item->isVisible())
                ids.append(item->objectName().mid(5));
        }
        return ids;
    }
    // A missing item reads as a null string, so a test that a text is absent should ask find()
    // instead.
    QString text(const QString &name) const
    {
        const QQuickItem *item = find(name);
        return item ? item->property("text").toString() : QString();
    }

    // Downloads waiting for one file for each card; "Renamed in place" stays where it is.
    void show(const QStringList &cards, const std::function<void(FolderState &)> &more = {})
    {
        // Starts from an empty state each time, so nothing from an earlier show() is carried over.
        FolderState state;
        for (const QString &card : cards) {
            const FileUrl file = folder.appending(QString(card).replace(u'/', u'-') + u".pdf"_s);
            std::optional<FileUrl> to;
            if (card != u"Renamed in place"_s)
                to = FileUrl::fromPath(home.filePath(card));
            state.proposals.append(Proposal(file, file.fileName(), to, FileCategory::other, QString(),
                                            Proposal::Source::unchanged, std::nullopt));
            // The pond draws from this list, so it has to name the same files as the proposals.
            state.sphere.append(file);
        }
        // Runs after the cards are in place, so a test can add to the state or change it before
        // the model sees it.
        if (more)
            more(state);
        model->folderPages().setStates({{folder, state}});
        // Delivers what the change has queued, so callers can look at the board as soon as this
        // returns.
        QCoreApplication::processEvents();
    }
    SortedFile duplicate() const
    {
        return {FileUrl::fromPath(home.filePath(u"Duplicates/copy.pdf"_s)), folder.appending(u"copy.pdf"_s),
                u"Duplicates"_s};
    }
    void pictures(const QString &name) { test::drawInBothLooks(*window, *environment(), u"board-"_s + name); }

    static inline const QDateTime now{QDate(2026, 3, 14), QTime(12, 0), Qt::UTC};
    // Declared first because `folder` below is built from it; members are made in this order and
    // destroyed in reverse, so the temporary home outlasts the model and the page.
    test::TempFolder home;
    FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    std::unique_ptr<AppModel> model;
    // Declared after the model whose parts it uses, so it is destroyed before it.
    std::unique_ptr<FolderViewModel> page;
    QStringList started;
    std::unique_ptr<QQuickWindow> window;
    // Owned by the window, so it must not be deleted here.
    QQuickItem *content = nullptr;
};

// The date counts back from the same noon that the fixture's clock shows: 90 minutes ago is 10:30.
// Each entry gets a batch of its own, so no two belong to one sorting.
HistoryEntry movedOut(const FileUrl &folder, const QString &name, const QString &to, int minutesAgo)
{
    HistoryEntry entry;
    entry.id = QUuid::createUuid();
    entry.batch = QUuid::createUuid();
    entry.date = QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC).addSecs(-60 * minutesAgo);
    entry.from = folder.appending(name);
    entry.to = FileUrl::fromPath(to);
    return entry;
}

TEST_F(BoardViewTest, PhotosLeftEverythingElseRightDuplicatesUnderThePond)
{
    show({u"Finance"_s, u"Images"_s, u"Documents"_s, u"Duplicates"_s, u"Events/2024-05 Paris"_s});
    EXPECT_EQ(cardsOf(u"leftSide"_s), (QStringList{u"Events/2024-05 Paris"_s, u"Images"_s}));
    EXPECT_EQ(cardsOf(u"rightSide"_s), (QStringList{u"Finance"_s, u"Documents"_s}));
    ASSERT_TRUE(find(u"card:Duplicates"_s));
    EXPECT_FALSE(find(u"stillness"_s));
    // The duplicates file counts too: five cards with one file each make 5.
    EXPECT_EQ(text(u"caption"_s), u"5 waiting to bloom"_s);
    // The three columns: 400 for the stage between sides of (1360 − 400 − 56) / 2.
    EXPECT_DOUBLE_EQ(find(u"stage"_s)->width(), 400);
    EXPECT_DOUBLE_EQ(find(u"leftSide"_s)->width(), 452);
    // The right side starts at 908, after the left side, a gap of 28, the stage and another gap of
    // 28.
    EXPECT_DOUBLE_EQ(find(u"rightSide"_s)->x(), 452 + 28 + 400 + 28);

    // The pond's frame reaches the deck in the studio's space, the board itself here.
    const QRectF frame = page->deck().sphereFrame();
    EXPECT_EQ(frame.size(), QSizeF(340, 340));
    // The middle lies at 680, half of the 1360 wide window; the tolerance of 1 leaves room for
    // rounding to whole pixels.
    EXPECT_NEAR(frame.center().x(), 452 + 28 + 200, 1);

    // Narrow, the stage stands over the two sides.
    resize(700, 900);
    QTRY_VERIFY_WITH_TIMEOUT(find(u"stage"_s)->width() == 420, test::patience());
    EXPECT_GT(find(u"leftSide"_s)->y(), find(u"stage"_s)->height());
    // Folded, each side is (700 − 20) / 2 = 340 wide, so the right one starts at 360.
    EXPECT_DOUBLE_EQ(find(u"rightSide"_s)->x(), (700 - 20) / 2.0 + 20);
}

TEST_F(BoardViewTest, ThePondStillsWhenItsLastFileLeavesThoughTheStateStillListsIt)
{
    show({u"Finance"_s});
    EXPECT_TRUE(find(u"fileSphere"_s));
    EXPECT_FALSE(find(u"pondWater"_s));
    // Taken from the state, so the deck gets exactly the URL that the page knows.
    const FileUrl file = model->folderPages().state(folder).sphere.first();
    // The deck is given this one file and then loses it, while the state is left untouched. The
    // water can therefore appear only if the deck's word counts before the state's list.
    page->deck().reset({file}, {});
    page->deck().dissolve(file);
    QTRY_VERIFY_WITH_TIMEOUT(find(u"pondWater"_s), test::patience());
    EXPECT_FALSE(find(u"fileSphere"_s));
    // Still water with nothing sorted from this page yet has no caption.
    EXPECT_FALSE(find(u"caption"_s));
}

TEST_F(BoardViewTest, TheQuietPageListsTheThreeNewestAndShowsThemInTheFileManager)
{
    QList<HistoryEntry> history;
    // The entries run from 300 minutes ago for index 0 to 60 for index 4, oldest first, so the
    // page has to sort them and leave out two.
    for (int index = 0; index < 5; ++index)
        history.append(movedOut(folder, u"file%1.pdf"_s.arg(index), home.filePath(u"Finance/Bill %1.pdf"_s.arg(index)),
                                60 * (5 - index)));
    // The quiet page reads its rows from the model's history, not from the folder's state.
    model->historyKeeping().setHistory(history);
    // Only the duplicates card holds files (sorted there): the pond is still, the quiet page shows above the card.
    show({}, [this](FolderState &state) { state.sorted.append(duplicate()); });
    EXPECT_TRUE(find(u"card:Duplicates"_s));
    QQuickItem *stillness = find(u"stillness"_s);
    ASSERT_TRUE(stillness);
    EXPECT_EQ(text(u"caption"_s), u"all in order"_s);
    EXPECT_EQ(text(u"stillnessSentence"_s),
              u"New files that land here fly into the pond, and the folders they'll go into appear beside it."_s);
    QList<QQuickItem *> rows;
    for (QQuickItem *item : shownInside(stillness)) {
        if (item->objectName() == u"latelyRow"_s)
            rows.append(item);
    }
    ASSERT_EQ(rows.size(), 3);
    // mouseClick() takes window coordinates, hence the mapping from the row's own. The point is
    // halfway across the row and 10 below its top edge.
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      rows.first()->mapToScene(QPointF(rows.first()->width() / 2, 10)).toPoint());
    QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, test::patience());
    // The recorded call starts with the program, a space and the URL as far as the Finance folder,
    // which all five entries share.
    EXPECT_TRUE(started.first().startsWith(u"xdg-open file://"_s + home.path() + u"/Finance"_s))
        << started.first().toStdString();

    // Reading the folder hides it.
    show({}, [](FolderState &state) { state.scanning = true; });
    EXPECT_FALSE(find(u"stillness"_s));
    EXPECT_EQ(text(u"caption"_s), u"reading the mess\u2026"_s);

    // A folder that cannot be read only asks to check access.
    show({}, [](FolderState &state) { state.error = u"denied"_s; });
    EXPECT_EQ(text(u"stillnessSentence"_s),
              u"Check that Quillory is allowed to open this folder, then read it again."_s);
    // The history still holds its five entries, so it is the error that hides the list.
    EXPECT_FALSE(find(u"lately"_s));
}

// The card delegates standing on a side, by card id; a delegate made again is a different item.
QHash<QString, QPointer<QQuickItem>> cardItems(QQuickItem *top)
{
    // QPointer turns null when its item is deleted. A delegate made again therefore compares
    // unequal even if the new item gets the old address, which raw pointers would miss.
    QHash<QString, QPointer<QQuickItem>> found;
    // Unlike shownInside(), this walks hidden items as well, so a card that is merely hidden still
    // counts as kept.
    for (QQuickItem *child : top->childItems()) {
        if (child->objectName().startsWith(u"card:"_s))
            found.insert(child->objectName().mid(5), child);
        found.insert(cardItems(child));
    }
    return found;
}

TEST_F(BoardViewTest, ACountThatChangesRedrawsItsCardNotTheBoards)
{
    // A second folder's page on a board of its own, beside the first.
    const FileUrl desktop = FileUrl::fromPath(home.filePath(u"Desktop"_s));
    model->watchedFolders().setFolders({folder, desktop});
    FolderViewModel::Services services;
    services.fileManager.bus = QDBusConnection(u"no-bus"_s);
    // Declared before `other`, so the second board is destroyed while its page still exists.
    FolderViewModel otherPage(ScreenParts::folder(*model), desktop, std::move(services));
    QQmlComponent component(&test::SharedQuickEngine::get());
    component.setData("import Pellam\nBoardView { width: 1360; height: 700 }", QUrl(u"qrc:/board-view-other.qml"_s));
    std::unique_ptr<QQuickItem> other(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(&otherPage)}})));
    ASSERT_TRUE(other) << component.errorString().toStdString();
    // Puts the board in the scene without passing on ownership, which stays with the unique_ptr.
    other->setParentItem(window->contentItem());

    const auto waiting = [&](const FileUrl &where, const QStringList &names) {
        FolderState state;
        for (const QString &name : names) {
            // The folder is the first seven letters of the name, so "Finance1" and "Finance2" are
            // two files on the card "Finance". "Letters" and "Records" have seven letters for the
            // same reason.
            const FileUrl file = where.appending(name + u".pdf"_s);
            state.proposals.append(Proposal(file, file.fileName(), FileUrl::fromPath(home.filePath(name.left(7))),
                                            FileCategory::other, QString(), Proposal::Source::unchanged, std::nullopt));
        }
        return state;
    };
    const FolderState otherState = waiting(desktop, {u"Finance1"_s, u"Records1"_s});
    // Both folders are given in each call, the second with the same state, so a change on the
    // other board could come only from the first folder's news.
    model->folderPages().setStates({{folder, waiting(folder, {u"Finance1"_s, u"Letters1"_s})}, {desktop, otherState}});
    QCoreApplication::processEvents();
    const auto before = cardItems(content);
    const auto otherBefore = cardItems(other.get());
    ASSERT_EQ(before.keys().size(), 2);
    ASSERT_EQ(otherBefore.keys().size(), 2);

    // One more file in a card of the first folder: its count changes, no card of either board is made again.
    model->folderPages().setStates(
        {{folder, waiting(folder, {u"Finance1"_s, u"Finance2"_s, u"Letters1"_s})}, {desktop, otherState}});
    QCoreApplication::processEvents();
    // Compares the ids and the items behind them at once.
    EXPECT_EQ(cardItems(content), before);
    EXPECT_EQ(cardItems(other.get()), otherBefore);

    // A new card is the one delegate made; the cards that stay keep theirs.
    model->folderPages().setStates(
        {{folder, waiting(folder, {u"Finance1"_s, u"Letters1"_s, u"Records1"_s})}, {desktop, otherState}});
    QCoreApplication::processEvents();
    const auto after = cardItems(content);
    EXPECT_EQ(after.size(), 3);
    // Goes through the earlier cards alone, since "Records" is new and has no earlier item to
    // match.
    for (auto card = before.cbegin(); card != before.cend(); ++card)
        EXPECT_EQ(after.value(card.key()), card.value()) << card.key().toStdString();
    EXPECT_EQ(cardItems(other.get()), otherBefore);
}

TEST_F(BoardViewTest, DrawnToPictures)
{
    // The offscreen platform is left out, and the checks of the other tests don't depend on these
    // pictures.
    if (QGuiApplication::platformName() == u"offscreen"_s)
        GTEST_SKIP() << "drawn under a virtual X server";
    // No cards yet, just a reading under way with a total of 40 files.
    show({}, [](FolderState &state) {
        state.scanning = true;
        state.total = 40;
    });
    pictures(u"reading"_s);

    show({u"Finance"_s, u"Images"_s, u"Documents"_s, u"Duplicates"_s, u"Events/2024-05 Paris"_s,
          u"Images/Food & drinks"_s, u"Renamed in place"_s});
    pictures(u"waiting"_s);

    show({u"Finance"_s, u"Documents"_s, u"Zeta"_s, u"Video/Screen recordings"_s, u"Renamed in place"_s});
    pictures(u"others-only"_s);

    show({u"Duplicates"_s});
    pictures(u"only-duplicates"_s);

    QList<HistoryEntry> history;
    // Four entries, one more than the quiet page lists, at 0, 90, 180 and 270 minutes before noon.
    for (int index = 0; index < 4; ++index)
        history.append(movedOut(folder, u"file%1.pdf"_s.arg(index),
                                home.filePath(u"Finance/Electricity bill 2026-0%1.pdf"_s.arg(index + 1)), 90 * index));
    model->historyKeeping().setHistory(history);
    // An empty state clears the duplicates card of the picture before.
    show({});
    pictures(u"quiet"_s);

    // Comes last because the size stays for whatever is drawn after it.
    resize(700, 1000);
    show({u"Finance"_s, u"Documents"_s, u"Images"_s});
    pictures(u"folded"_s);
}

} // namespace

// The lesson's card step rings the board's first card only, and not while a card is open.
TEST_F(BoardViewTest, TheCardStepRingsTheFirstCard)
{
    // "Finance" is passed first, but photos stand on the left and lead the board's order, so
    // "Images" is its first card.
    show({u"Finance"_s, u"Images"_s, u"Documents"_s});
    const auto ringed = [&] {
        QStringList ids;
        // More than one card can hold a mark, so a visible item is not enough: the ring counts as
        // drawn once its opacity is above zero. Its parent is the card delegate, whose name gives
        // the id.
        for (QQuickItem *ring : test::shownNamed(window->contentItem(), u"cardTourMark"_s)) {
            if (ring->opacity() > 0)
                ids.append(ring->parentItem()->objectName().mid(5));
        }
        return ids;
    };
    EXPECT_TRUE(ringed().isEmpty());

    Lesson &lesson = model->lesson();
    lesson.startTour();
    // The stop is looked up in the list instead of written as a number, so the test does not
    // depend on where the card step stands.
    lesson.moveTour(int(lesson.tourStops().indexOf(TourStop::card)));
    ASSERT_EQ(lesson.tour(), TourStop::card);
    // Fatal, because the ring check below means nothing unless the page itself names this card.
    ASSERT_EQ(page->property("tourCard").toString(), u"Images"_s);
    EXPECT_EQ(ringed(), QStringList{u"Images"_s});
    // The opened card is not the ringed one, which shows that any open card hides the ring.
    model->folderPages().setOpenGroup(u"Finance"_s);
    EXPECT_TRUE(ringed().isEmpty());
    // Closes the card again; otherwise the last check would pass because of the open card and not
    // because of the step.
    model->folderPages().setOpenGroup(std::nullopt);
    lesson.moveTour(1);
    EXPECT_TRUE(ringed().isEmpty()) << "the sort step rings the sort button, not a card";
}
