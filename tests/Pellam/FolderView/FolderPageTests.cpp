// The folder page: its rules without a window (the first read, the notices, the toolbar button, the widths, the
// milestone), the main window's model of it, then the real FolderView.qml offscreen, driven by its keys and sheets.
#include "FolderPageFixture.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"

#include "Model/NamingWords.h"
#include "Model/Navigation.h"
#include "Model/SortRuns.h"
#include "Model/UserMessage.h"
#include "Screens/FolderView/Page/PageLink.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include "Support/LogCapture.h"
#include "Support/Patience.h"

#include <QPointer>
#include <QSignalSpy>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(FolderPageRules, TheLanguageModelNoticeByStatus)
{
    const QString turnOn = u"Turn on the local language model in Settings for smarter names. Until then Quillory "
                           u"uses basic rules."_s;
    const QString cannot =
        u"This computer can\u2019t run the local language model, so Quillory names files with basic rules."_s;
    const QString downloading = u"The local language model hasn\u2019t finished downloading its model on this "
                                u"computer. Until it does, Quillory names files with basic rules."_s;
    const QString away = u"The local language model isn\u2019t available right now, so Quillory uses basic rules."_s;
    using Notice = FolderViewModel::Notice;
    const struct
    {
        bool use;
        ModelStatus status;
        bool dismissed;
        std::optional<Notice> notice;
    } cases[] = {
        {true, ModelStatus::notEnabled, false, Notice{turnOn, u"Open Settings"_s}},
        {true, ModelStatus::notSupported, false, Notice{cannot, QString()}},
        {true, ModelStatus::preparing, false, Notice{downloading, u"Open Settings"_s}},
        {true, ModelStatus::unavailable, false, Notice{away, QString()}},
        {true, ModelStatus::ready, false, std::nullopt},
        {false, ModelStatus::notEnabled, false, std::nullopt},
        {false, ModelStatus::unavailable, false, std::nullopt},
        {true, ModelStatus::notEnabled, true, std::nullopt},
    };
    for (const auto &each : cases) {
        const auto notice = FolderViewModel::aiNotice(each.use, each.status, each.dismissed);
        EXPECT_EQ(notice, each.notice) << int(each.status) << each.use << each.dismissed;
    }
    // The sidebar says the same sentence, and asks for a click.
    EXPECT_EQ(NamingWords::basicRules(AppleIntelligence::Status::notSupported), cannot);
}

TEST(FolderPageRules, TheColumnTheBoardAndThePond)
{
    const struct
    {
        qreal width;
        qreal column;
        qreal board;
    } widths[] = {{1600, 1440, 1360}, {1440, 1440, 1360}, {700, 700, 620}};
    for (const auto &each : widths) {
        EXPECT_EQ(FolderViewModel::columnWidth(each.width), each.column) << each.width;
        EXPECT_EQ(FolderViewModel::boardWidth(each.width), each.board) << each.width;
    }
    const struct
    {
        qreal height;
        qreal pond;
    } heights[] = {{1000, 434}, {700, 340}, {1200, 480}, {300, 340}, {2000, 480}};
    for (const auto &each : heights)
        EXPECT_DOUBLE_EQ(FolderViewModel::pondSize(each.height), each.pond) << each.height;
}

TEST(FolderPageRules, TheMilestoneCountsInTheUsersLocale)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FolderViewModel::milestoneSentence(1000), u"1,000 files sorted"_s);
    EXPECT_EQ(FolderViewModel::milestoneSentence(100), u"100 files sorted"_s);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FolderViewModel::milestoneSentence(50000), u"50.000 files sorted"_s);
    QLocale::setDefault(QLocale::c());
}

TEST_F(FolderPage, AFolderIsReadOnlyWhenItHasNoStateYet)
{
    QSignalSpy scans(&model->folderPages(), &FolderPages::scansChanged);
    ASSERT_FALSE(model->folderPages().states().contains(folder));
    page->appeared();
    EXPECT_TRUE(model->folderPages().states().contains(folder));
    EXPECT_GE(scans.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->folderPages().state(folder).scanning; }, test::patience()));

    // Appearing again, or a new page of the same folder, reads nothing.
    scans.clear();
    page->appeared();
    makePage(folder)->appeared();
    EXPECT_TRUE(scans.isEmpty());
}

TEST_F(FolderPage, StopWhileReadingAndReadAgainAfter)
{
    show(folder, {});
    scanning(folder, true);
    EXPECT_EQ(page->readLabel(), u"Stop"_s);
    EXPECT_EQ(page->readSymbol(), u"stop.fill"_s);
    EXPECT_EQ(page->readHelp(), u"Stop reading files"_s);
    EXPECT_EQ(page->readShortcut(), u"Ctrl+R"_s);
    EXPECT_TRUE(page->quiet());

    page->read();
    EXPECT_FALSE(model->folderPages().state(folder).scanning);
    EXPECT_EQ(page->readLabel(), u"Read Again"_s);
    EXPECT_EQ(page->readSymbol(), u"arrow.clockwise"_s);
    EXPECT_EQ(page->readHelp(), u"Read the folder again"_s);
    EXPECT_FALSE(page->quiet());

    markUnread(folder);
    page->read();
    EXPECT_TRUE(readAgain(folder));
}

TEST_F(FolderPage, TheNoticesAndWhatTheirButtonsDo)
{
    useLanguageModel(true, ModelStatus::notEnabled);
    auto other = makePage(desktop);
    QSignalSpy noticed(page.get(), &FolderViewModel::noticesChanged);
    EXPECT_TRUE(page->aiNoticeShown());
    EXPECT_TRUE(other->aiNoticeShown());
    EXPECT_EQ(page->aiNoticeAction(), u"Open Settings"_s);

    // Open Settings asks for the application's own Settings at the naming pane.
    const int asked = model->navigation().settingsRequests();
    page->openNamingSettings();
    EXPECT_EQ(model->navigation().settingsRequests(), asked + 1);
    EXPECT_EQ(model->navigation().settingsPane(), std::optional(u"naming"_s));

    useLanguageModel(true, ModelStatus::unavailable);
    EXPECT_TRUE(page->aiNoticeShown());
    EXPECT_EQ(page->aiNoticeAction(), QString());

    // Hidden on one page, it is gone from every page, and stays gone.
    page->dismissAiNotice();
    EXPECT_TRUE(model->preferences().aiNoticeDismissed());
    EXPECT_FALSE(page->aiNoticeShown());
    EXPECT_FALSE(other->aiNoticeShown());
    EXPECT_FALSE(makePage(desktop)->aiNoticeShown());
    EXPECT_FALSE(noticed.isEmpty());

    model->userMessage().setMessage(u"The drive is full."_s);
    EXPECT_TRUE(page->messageShown());
    EXPECT_EQ(page->messageText(), u"The drive is full."_s);
    page->dismissMessage();
    EXPECT_FALSE(model->userMessage().message().has_value());
    EXPECT_FALSE(page->messageShown());
}

TEST_F(FolderPage, TheMilestoneShowsUntilTheModelClearsIt)
{
    QSignalSpy changed(page.get(), &FolderViewModel::milestoneChanged);
    EXPECT_FALSE(page->milestoneShown());
    model->historyKeeping().countTowardMilestones(12);
    EXPECT_TRUE(page->milestoneShown());
    EXPECT_EQ(page->milestoneText(), u"1,000 files sorted"_s);
    EXPECT_EQ(page->milestoneSeal(), u"\u6E08"_s);
    clock.tick();
    EXPECT_FALSE(page->milestoneShown());
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(FolderPage, AnOpenCardShowsOnlyOnItsOwnFoldersPage)
{
    show(folder, four());
    show(desktop, {});
    auto other = makePage(desktop);
    model->folderPages().setOpenGroup(u"Finance"_s);
    EXPECT_EQ(page->openGroup(), u"Finance"_s);
    EXPECT_EQ(other->openGroup(), QString());
    model->folderPages().setOpenGroup(u"Elsewhere"_s);
    EXPECT_EQ(page->openGroup(), QString());
}

TEST_F(FolderPage, AnotherFoldersStateLeavesThisPageAlone)
{
    show(folder, four());
    show(desktop, {});
    QSignalSpy changed(page.get(), &FolderViewModel::changed);
    QSignalSpy told(&model->folderPages(), &FolderPages::stateChanged);
    QSignalSpy all(&model->folderPages(), &FolderPages::statesChanged);

    // One folder's state: only its own observers are told, then those of all states.
    FolderState other = model->folderPages().state(desktop);
    other.total = 7;
    model->folderPages().storeState(desktop, other);
    EXPECT_EQ(changed.size(), 0);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().first().value<FileUrl>(), desktop);
    EXPECT_EQ(all.size(), 1);

    FolderState mine = model->folderPages().state(folder);
    mine.total = 9;
    model->folderPages().storeState(folder, mine);
    EXPECT_EQ(changed.size(), 1);

    // The whole map replaced: every folder that had or has a state is told, once.
    told.clear();
    model->folderPages().setStates({{folder, mine}});
    QSet<FileUrl> folders;
    for (const QList<QVariant> &signal : std::as_const(told))
        folders.insert(signal.first().value<FileUrl>());
    EXPECT_EQ(folders, (QSet<FileUrl>{folder, desktop}));
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(FolderPage, TheCheckAskedForIsThisFolders)
{
    page->check();
    EXPECT_EQ(model->sortRuns().checking(), std::optional(folder));
}

TEST_F(FolderPage, TheMainWindowMakesAPageModelThatGoesWithItsPage)
{
    Browser browser(QUrl::fromLocalFile(desktop.path() + u'/'), model->profile().defaults);
    MainViewModel view(ScreenParts::main(*model), browser, {});
    auto owner = std::make_unique<QObject>();
    model->navigation().setSelection(SidebarItem::page(SidebarItem::Page::history));
    EXPECT_EQ(view.folderPage(owner.get()), nullptr);
    model->navigation().setSelection(SidebarItem::folderPage(desktop));
    QPointer<FolderViewModel> made = view.folderPage(owner.get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->folder(), desktop);
    EXPECT_EQ(made->parent(), &view);
    owner.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(made.isNull());
}

// The page keeps its board between changes and makes it again, before anyone hears of it, after a new state or new
// folder names.
TEST_F(FolderPage, TheBoardFollowsTheStateAndTheFolderNames)
{
    show(folder, four());
    const auto titles = [&] {
        QStringList made;
        for (const CardModel &card : page->board().all())
            made.append(card.title(model->preferences().settings().folderNames));
        return made;
    };
    ASSERT_TRUE(titles().contains(u"Finance"_s));
    QStringList heard;
    // Listens only while the test runs: the new names read the folders again after it.
    QObject listener;
    QObject::connect(page.get(), &FolderViewModel::changed, &listener, [&] { heard = titles(); });

    show(folder, {waiting(u"bill.pdf"_s, u"Finance"_s)});
    EXPECT_EQ(titles(), QStringList{u"Finance"_s});
    EXPECT_EQ(heard, titles());
    PellamSettings settings = model->preferences().settings();
    settings.folderNames.insert(u"Finance"_s, u"Money"_s);
    model->preferences().setSettings(settings);
    EXPECT_EQ(titles(), QStringList{u"Money"_s});
    EXPECT_EQ(heard, titles());
}

// A piece of the page pointed at another page hears only the new one, and forgets a page that goes.
TEST_F(FolderPage, APieceRepointedHearsOnlyItsNewPage)
{
    std::unique_ptr<FolderViewModel> other = makePage(desktop);
    int heard = 0;
    QObject piece;
    const auto listen = [&](FolderViewModel &now) {
        return QList{QObject::connect(&now, &FolderViewModel::changed, &piece, [&] { ++heard; })};
    };
    PageLink link;
    EXPECT_TRUE(link.repoint(page.get(), listen));
    EXPECT_FALSE(link.repoint(page.get(), listen));
    EXPECT_TRUE(link.repoint(other.get(), listen));
    emit page->changed();
    EXPECT_EQ(heard, 0);
    emit other->changed();
    EXPECT_EQ(heard, 1);
    other.reset();
    EXPECT_EQ(link.get(), nullptr);
    EXPECT_TRUE(link.repoint(page.get(), listen));
    emit page->changed();
    EXPECT_EQ(heard, 2);
}

TEST_F(FolderPageWindow, TheColumnTheBoardAndThePondFollowThePage)
{
    show(folder, four());
    open({1600, 1052});
    QQuickItem *column = find(u"column"_s);
    QQuickItem *board = find(u"board"_s);
    ASSERT_TRUE(column && board);
    EXPECT_EQ(column->x(), 120);
    EXPECT_EQ(column->width(), 1360);
    EXPECT_EQ(board->width(), 1360);
    EXPECT_EQ(board->property("pondSize").toReal(), 434);

    window->resize(700, 752);
    content->setSize(window->size());
    EXPECT_TRUE(soon([&] { return board->width() == 620; })) << board->width();
    EXPECT_EQ(column->x(), 40);
    EXPECT_EQ(board->property("pondSize").toReal(), 340);
}

// The title of the phase before is replaced while the bar measures where its title lies: no error on the way.
TEST_F(FolderPageWindow, TheTitleChangesWithThePhaseWithoutAnError)
{
    show(folder, four());
    open();
    const test::LogCapture log;
    const QList<Proposal> waiting = four();
    QList<SortedFile> sorted;
    for (const Proposal &each : waiting)
        sorted.append(
            {each.destinationFolder->appending(each.newName), each.original(), each.destinationFolder->fileName()});
    show(folder, {}, sorted);
    EXPECT_TRUE(soon([&] {
        const QQuickItem *status = find(u"statusLine"_s);
        return status && status->property("text").toString() == u"Sorted 4 files"_s;
    }));
    QCoreApplication::processEvents();
    for (const char *category : {"qml", "js", "default"})
        EXPECT_TRUE(log.messages(category).isEmpty()) << log.messages(category).join(u'\n').toStdString();
}

TEST_F(FolderPageWindow, TheTopEdgeFadesInAsThePageScrolls)
{
    show(folder, four());
    open({900, 420});
    QQuickItem *scroll = find(u"scroll"_s);
    ASSERT_TRUE(scroll);
    ASSERT_GT(scroll->property("contentHeight").toReal(), scroll->height() + 100);
    EXPECT_EQ(find(u"topEdge"_s), nullptr);
    // Beside the column nothing scrolls: the edge there is the paper itself, without a seam.
    const QPoint besideColumn = scroll->mapToScene(QPointF(10, 1)).toPoint();
    const QRgb paper = window->grabWindow().pixel(besideColumn);
    scroll->setProperty("contentY", 14);
    QQuickItem *edge = find(u"topEdge"_s);
    ASSERT_TRUE(edge);
    EXPECT_DOUBLE_EQ(edge->opacity(), 0.5);
    scroll->setProperty("contentY", 100);
    EXPECT_DOUBLE_EQ(edge->opacity(), 1);
    EXPECT_EQ(window->grabWindow().pixel(besideColumn), paper);
}

// While a read of the folder takes the open card's files off the board and puts them back, the card stays open and
// the clicks on its rows stay on it: none falls through to the board and opens another card.
TEST_F(FolderPageWindow, ClicksOnAnOpenCardsRowsStayOnItWhileTheCardsUpdate)
{
    show(folder, four());
    open();
    model->folderPages().setOpenGroup(u"Finance"_s);
    QQuickItem *row = nullptr;
    ASSERT_TRUE(soon([&] { return (row = find(u"proposalRow"_s)) != nullptr; }));
    const QPoint onRow = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        show(folder, four().mid(1));
        EXPECT_EQ(page->openGroup(), u"Finance"_s);
        EXPECT_TRUE(find(u"groupPanel"_s)) << "the open card stays while its files are off the board";
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, onRow);
        show(folder, four());
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, onRow);
        EXPECT_EQ(model->folderPages().openGroup(), u"Finance"_s);
    }
    // Another card named by the model while this one is open replaces it only when it is on this board.
    model->folderPages().setOpenGroup(u"Elsewhere"_s);
    EXPECT_EQ(page->openGroup(), QString());
}

TEST_F(FolderPageWindow, ArrowsWalkTheCardsAndWrap)
{
    show(folder, four());
    open();
    const QStringList cards = ids();
    ASSERT_GE(cards.size(), 3);

    // Left with nothing focused focuses the first card, not the last.
    key(Qt::Key_Left);
    EXPECT_EQ(model->folderPages().focusedCard(), std::optional(cards.first()));
    key(Qt::Key_Up);
    EXPECT_EQ(model->folderPages().focusedCard(), std::optional(cards.last()));
    key(Qt::Key_Right);
    EXPECT_EQ(model->folderPages().focusedCard(), std::optional(cards.first()));
    key(Qt::Key_Down);
    EXPECT_EQ(model->folderPages().focusedCard(), std::optional(cards.at(1)));
    EXPECT_TRUE(passed().isEmpty());

    // Escape drops the focus; with nothing focused it goes on.
    key(Qt::Key_Escape);
    EXPECT_EQ(model->folderPages().focusedCard(), std::nullopt);
    key(Qt::Key_Escape);
    EXPECT_EQ(passed(), QList<int>{Qt::Key_Escape});
}

TEST_F(FolderPageWindow, ReturnOpensOnlyACardOfThisBoard)
{
    show(folder, four());
    show(desktop, {waiting(u"elsewhere.pdf"_s, u"Travel"_s)});
    open();

    // A focus left on another folder's page is no focus here: the key goes on and nothing opens.
    model->folderPages().setFocusedCard(u"Travel"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(model->folderPages().openGroup(), std::nullopt);
    EXPECT_EQ(passed(), QList<int>{Qt::Key_Return});
    EXPECT_EQ(find(u"groupPanel"_s), nullptr);

    model->folderPages().setFocusedCard(u"Finance"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(model->folderPages().openGroup(), std::optional(u"Finance"_s));
    EXPECT_TRUE(soon([&] { return find(u"groupPanel"_s) != nullptr; }));
    EXPECT_EQ(passed().size(), 1);

    // An open card of another folder shows no panel here.
    model->folderPages().setOpenGroup(u"Travel"_s);
    EXPECT_TRUE(soon([&] { return find(u"groupPanel"_s) == nullptr; }));
}

TEST_F(FolderPageWindow, SpaceShowsTheHoveredFileFirst)
{
    const QList<Proposal> shown = four();
    show(folder, shown);
    open();
    model->folderPages().setFocusedCard(u"Finance"_s);
    model->folderPages().setHoveredFile(shown.at(2).original());
    key(Qt::Key_Space);
    EXPECT_EQ(previewed(), QUrl::fromLocalFile(shown.at(2).original().path()));

    model->folderPages().setHoveredFile(std::nullopt);
    key(Qt::Key_Space);
    EXPECT_EQ(previewed(), QUrl::fromLocalFile(shown.at(0).original().path()));
    EXPECT_TRUE(passed().isEmpty());
}

TEST_F(FolderPageWindow, CtrlBackspaceLeavesOutOnlyAWaitingFile)
{
    const QList<Proposal> shown = four();
    const SortedFile done{FileUrl::fromPath(home.filePath(u"Finance/old.pdf"_s)), folder.appending(u"old.pdf"_s),
                          u"Finance"_s};
    show(folder, shown, {done});
    open();

    // Over a sorted tile, and plain Backspace over a waiting one: ignored, the keys go on.
    model->folderPages().setHoveredFile(done.id);
    key(Qt::Key_Backspace, Qt::ControlModifier);
    model->folderPages().setHoveredFile(shown.at(1).original());
    key(Qt::Key_Backspace);
    EXPECT_EQ(model->folderPages().state(folder).proposals.size(), 4);
    EXPECT_EQ(passed(), (QList<int>{Qt::Key_Backspace, Qt::Key_Backspace}));

    key(Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(model->folderPages().state(folder).proposals.size(), 3);
    EXPECT_EQ(passed().size(), 2);
}

TEST_F(FolderPageWindow, CtrlRStopsTheReadingAndTheButtonFollows)
{
    show(folder, {});
    scanning(folder, true);
    open();
    QQuickItem *button = find(u"readButton"_s);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->property("text").toString(), u"Stop"_s);
    key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(model->folderPages().state(folder).scanning);
    EXPECT_EQ(button->property("text").toString(), u"Read Again"_s);

    markUnread(folder);
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_TRUE(readAgain(folder));
    EXPECT_EQ(button->property("text").toString(), u"Read Again"_s);
}

TEST_F(FolderPageWindow, EachSheetShowsOnlyOnItsFoldersPage)
{
    show(folder, four());
    show(desktop, {waiting(u"elsewhere.pdf"_s, u"Travel"_s)});
    open();

    model->sortRuns().setReviewing(desktop);
    model->sortRuns().setChecking(desktop);
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheetShown(u"reviewSheet"_s));
    EXPECT_FALSE(sheetShown(u"checkSheet"_s));

    model->sortRuns().setReviewing(folder);
    ASSERT_TRUE(soon([&] { return sheetShown(u"reviewSheet"_s); }));
    key(Qt::Key_Escape);
    EXPECT_EQ(model->sortRuns().reviewing(), std::nullopt);
    EXPECT_TRUE(soon([&] { return !sheetShown(u"reviewSheet"_s); }));

    // The top bar's check opens this folder's check sheet.
    model->sortRuns().setChecking(std::nullopt);
    QObject *bar = find(u"topBar"_s)->property("bar").value<QObject *>();
    ASSERT_TRUE(bar);
    // The check shows once the folder's files are read, which a busy machine may take a while over.
    ASSERT_TRUE(soon([&] { return bar->property("showsCheck").toBool(); }));
    QMetaObject::invokeMethod(bar, "check");
    EXPECT_EQ(model->sortRuns().checking(), std::optional(folder));
    ASSERT_TRUE(soon([&] { return sheetShown(u"checkSheet"_s); }));
    key(Qt::Key_Escape);
    EXPECT_EQ(model->sortRuns().checking(), std::nullopt);
}

TEST_F(FolderPageWindow, NoticesShowAndHide)
{
    useLanguageModel(true, ModelStatus::preparing);
    show(folder, four());
    open();
    QQuickItem *notice = find(u"aiNotice"_s);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->property("actionTitle").toString(), u"Open Settings"_s);
    EXPECT_EQ(find(u"messageNotice"_s), nullptr);
    QMetaObject::invokeMethod(notice, "dismiss");
    EXPECT_TRUE(model->preferences().aiNoticeDismissed());
    EXPECT_TRUE(soon([&] { return find(u"aiNotice"_s) == nullptr; }));

    model->userMessage().setMessage(u"The drive is full."_s);
    EXPECT_TRUE(soon([&] { return find(u"messageNotice"_s) != nullptr; }));
    QMetaObject::invokeMethod(find(u"messageNotice"_s), "dismiss");
    EXPECT_EQ(model->userMessage().message(), std::nullopt);
}
} // namespace

namespace {

// An item's frame in the window.
QRectF frameOf(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

// The page as the main window gives it at its smallest size (drawn by the pictures' tests) (the sidebar takes its 210
// points of 880 × 580): the cards and the Sort button lie inside the page's width, the title shows whole and clear of
// the button.
TEST_F(FolderPageWindow, TheSmallestWindowKeepsCardsButtonAndTitleInside)
{
    show(folder, {waiting(u"scan0041.pdf"_s, u"Finance"_s), waiting(u"lecture 4.docx"_s, u"Documents"_s),
                  waiting(u"DSC_0192.jpg"_s, u"Images"_s), waiting(u"boarding.pdf"_s, u"Travel"_s),
                  waiting(u"receipt(3).pdf"_s, u"Finance"_s, false)});
    open({670, 580});
    const QRectF inside(0, 0, window->width(), window->height());
    QQuickItem *sort = find(u"sortButton"_s);
    ASSERT_TRUE(sort);
    ASSERT_TRUE(soon([&] { return sort->isVisible() && sort->opacity() > 0; }));
    EXPECT_TRUE(inside.contains(frameOf(sort))) << frameOf(sort).right() << " of " << inside.width();

    // The title's line as drawn, scaled to fit (its own item stays hidden: the ink mask draws it).
    const QQuickItem *line = test::itemsUnder(window->contentItem(), [](const QQuickItem *each) {
                                 return each->objectName() == u"titleLine"_s;
                             }).value(0);
    ASSERT_TRUE(line);
    const QRectF drawn = line->mapRectToScene(QRectF(0, 0, line->implicitWidth(), line->implicitHeight()));
    EXPECT_TRUE(inside.contains(drawn)) << drawn.right() << " of " << inside.width();
    EXPECT_FALSE(drawn.intersects(frameOf(sort)));

    const QList<QQuickItem *> cards = test::itemsUnder(window->contentItem(), [](const QQuickItem *each) {
        return each->isVisible() && each->objectName().startsWith(u"card:"_s);
    });
    ASSERT_FALSE(cards.isEmpty());
    for (const QQuickItem *card : cards) {
        const QRectF frame = frameOf(card);
        EXPECT_TRUE(frame.left() >= 0 && frame.right() <= inside.right())
            << card->objectName().toStdString() << " from " << frame.left() << " to " << frame.right();
    }
}

// At the smallest page the pond gives way, so that the first row of cards shows without scrolling, under the pond and
// its caption; a tall page keeps the pond its full side.
TEST_F(FolderPageWindow, TheFirstRowOfCardsShowsAtTheSmallestSize)
{
    show(folder, four());
    struct Case
    {
        QSize size;
        qreal pond;
    };
    // The pond's side as the page's height sets it: 340 at 580 and 900 points (a shorter page may shrink it).
    open({670, 580});
    for (const Case each : {Case{{670, 580}, 0}, Case{{670, 900}, 340}, Case{{1280, 900}, 340}}) {
        window->resize(each.size);
        content->setSize(window->size());
        const QRectF inside(0, 0, window->width(), window->height());
        QQuickItem *pond = find(u"sphereStage"_s);
        QQuickItem *caption = find(u"caption"_s);
        ASSERT_TRUE(pond && caption);
        QList<QQuickItem *> cards;
        ASSERT_TRUE(soon([&] {
            cards = test::itemsUnder(window->contentItem(), [](const QQuickItem *item) {
                return item->isVisible() && item->objectName().startsWith(u"card:"_s);
            });
            return window->size() == each.size && !cards.isEmpty();
        }));
        if (each.pond > 0)
            EXPECT_EQ(pond->height(), each.pond) << each.size.width() << "×" << each.size.height();
        else
            EXPECT_LT(pond->height(), 340);
        const QQuickItem *first =
            *std::ranges::min_element(cards, {}, [](const QQuickItem *card) { return frameOf(card).top(); });
        EXPECT_TRUE(inside.contains(frameOf(first)))
            << each.size.width() << "×" << each.size.height() << ": first card " << frameOf(first).top() << "–"
            << frameOf(first).bottom();
        // Folded, the pond and its caption stand over the cards.
        if (each.size.width() < 740)
            EXPECT_LE(frameOf(caption).bottom(), frameOf(first).top());
        EXPECT_TRUE(inside.contains(frameOf(caption)));
    }
}

// The milestone mark never lies over "N waiting to bloom" nor over the phase's buttons, at the smallest page and at a
// large one.
TEST_F(FolderPageWindow, TheMilestoneLeavesTheCaptionClear)
{
    show(folder, four());
    open({670, 580});
    model->historyKeeping().countTowardMilestones(12);
    for (const QSize size : {QSize(670, 580), QSize(1280, 900), QSize(900, 640)}) {
        window->resize(size);
        content->setSize(window->size());
        QQuickItem *mark = nullptr;
        ASSERT_TRUE(soon([&] {
            mark = find(u"milestone"_s);
            return window->width() == size.width() && mark && mark->opacity() == 1;
        }));
        QQuickItem *caption = find(u"caption"_s);
        ASSERT_TRUE(caption);
        ASSERT_EQ(caption->property("text").toString(), u"4 waiting to bloom"_s);
        EXPECT_FALSE(frameOf(mark).intersects(frameOf(caption)))
            << size.width() << "×" << size.height() << ": mark " << frameOf(mark).top() << "–" << frameOf(mark).bottom()
            << ", caption " << frameOf(caption).top() << "–" << frameOf(caption).bottom();
        for (const QString &button : {u"sortButton"_s, u"checkButton"_s}) {
            const QQuickItem *pill = find(button);
            ASSERT_TRUE(pill && pill->isVisible()) << button.toStdString();
            EXPECT_FALSE(frameOf(mark).intersects(frameOf(pill)))
                << size.width() << "×" << size.height() << ": mark " << frameOf(mark).top() << "–"
                << frameOf(mark).bottom() << ", " << button.toStdString() << " " << frameOf(pill).top() << "–"
                << frameOf(pill).bottom();
        }
        EXPECT_TRUE(QRectF(0, 0, size.width(), size.height()).contains(frameOf(mark)));
    }
    clock.tick();
}
