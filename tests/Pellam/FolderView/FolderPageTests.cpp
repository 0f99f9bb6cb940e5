// The folder page: its rules without a window (the first read, the notices, the toolbar button, the widths, the
// milestone), the main window routing to it, then the real FolderView.qml offscreen driven by its keys and sheets,
// and under a virtual X server drawn in each phase to PNGs light and dark.
#include "EnvironmentValues.h"
#include "FileIcon.h"
#include "FolderView/Board.h"
#include "FolderView/FolderViewModel.h"
#include "FolderView/NamingWords.h"
#include "MainViewModel.h"
#include "Model/AppModel.h"

#include "History/HistoryStore.h"
#include "Platform/ArgumentDomain.h"

#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include "../FakeClock.h"
#include "../GalleryFolder.h"

#include <QDBusConnection>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

QQmlEngine *madeEngine = nullptr;

QQmlEngine &engine()
{
    if (!madeEngine) {
        if (QGuiApplication::platformName() == u"offscreen"_s)
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        madeEngine = new QQmlEngine;
        madeEngine->addImportPath(u"qrc:/qt/qml"_s);
        madeEngine->addImageProvider(QString::fromLatin1(FileIconProvider::name), new FileIconProvider);
    }
    return *madeEngine;
}

// The condition holds within five seconds, events running meanwhile.
bool soon(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 5000);
}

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

// A model over a test profile with Downloads and Desktop, its language model in a status the test sets, milestones
// counted from 990 sorted files and shown until the test's clock moves, and the page of Downloads.
class FolderPage : public testing::Test
{
protected:
    FolderPage()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QDir().mkpath(folder.path());
        QDir().mkpath(desktop.path());
        auto services = AppModel::Services::test(home.path());
        services.watchesAtStart = false;
        services.modelStatus = [this] { return status; };
        // Only the milestone's moment waits for the test's clock; every other pause is the real one.
        services.pause = [this, real = services.pause](std::chrono::milliseconds duration, CancelToken token) {
            return duration == std::chrono::milliseconds(3200) ? clock.pause()(duration, token) : real(duration, token);
        };
        services.arguments =
            LaunchArguments(ArgumentDomain::parse({u"-milestones"_s, u"yes"_s, u"-sortedEver"_s, u"990"_s}));
        model = std::make_unique<AppModel>(std::move(services));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model->sortingArrivals(folder); }, 8000));
        QThreadPool::globalInstance()->waitForDone();
        model->setMotion(Motion::off);
        model->setFolders({folder, desktop});
        page = makePage(folder);
    }
    ~FolderPage() override
    {
        for (const FileUrl &each : {folder, desktop})
            EXPECT_TRUE(QTest::qWaitFor([&] { return !model->state(each).scanning; }, 10000));
        test::await(model->profile().history->flush());
        QLocale::setDefault(QLocale::c());
    }

    std::unique_ptr<FolderViewModel> makePage(const FileUrl &shown) const
    {
        FolderViewModel::Services services;
        services.fileManager.bus = QDBusConnection(u"no-bus"_s);
        services.fileManager.start = [](const QString &, const QStringList &) { return true; };
        return std::make_unique<FolderViewModel>(*model, shown, std::move(services));
    }
    void useLanguageModel(bool on, ModelStatus now)
    {
        PellamSettings settings = model->settings();
        settings.useAppleIntelligence = on;
        model->setSettings(settings);
        status = now;
        model->refreshAIStatus();
    }
    Proposal waiting(const QString &name, const std::optional<QString> &into, bool sure = true) const
    {
        Proposal made(FileUrl::fromPath(home.write(u"Downloads/"_s + name, "Total due 12.40 EUR\n")), name,
                      into ? std::optional(folder.appending(*into)) : std::nullopt, FileCategory::invoice, QString(),
                      Proposal::Source::basicRules, std::nullopt);
        made.sure = sure;
        return made;
    }
    // The folder's page shows these proposals, each in the pond, with these files sorted already.
    void show(const FileUrl &in, const QList<Proposal> &proposals, const QList<SortedFile> &sorted = {})
    {
        FolderState state;
        state.proposals = proposals;
        for (const Proposal &shown : proposals) {
            state.sphere.append(shown.original());
            state.groups.insert(shown.original(), model->group(shown.moves() ? shown.destinationFolder : std::nullopt));
        }
        state.sorted = sorted;
        QHash<FileUrl, FolderState> states = model->states();
        states.insert(in, state);
        model->setStates(states);
    }
    QList<Proposal> four() const
    {
        return {waiting(u"bill.pdf"_s, u"Finance"_s), waiting(u"notes.txt"_s, u"Documents"_s),
                waiting(u"beach.jpg"_s, u"Images"_s), waiting(u"unsure.pdf"_s, u"Archives"_s, false)};
    }
    QStringList ids() const
    {
        QStringList made;
        for (const CardModel &card : page->board().all())
            made.append(card.id);
        return made;
    }
    void scanning(const FileUrl &in, bool on)
    {
        QHash<FileUrl, FolderState> states = model->states();
        states[in].scanning = on;
        model->setStates(states);
    }

    test::TempFolder home;
    FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    FileUrl desktop = FileUrl::fromPath(home.filePath(u"Desktop"_s));
    ModelStatus status = ModelStatus::ready;
    test::FakeClock clock;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<FolderViewModel> page;
};

TEST_F(FolderPage, AFolderIsReadOnlyWhenItHasNoStateYet)
{
    QSignalSpy scans(model.get(), &AppModel::scansChanged);
    ASSERT_FALSE(model->states().contains(folder));
    page->appeared();
    EXPECT_TRUE(model->states().contains(folder));
    EXPECT_GE(scans.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->state(folder).scanning; }, 10000));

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
    EXPECT_FALSE(model->state(folder).scanning);
    EXPECT_EQ(page->readLabel(), u"Read Again"_s);
    EXPECT_EQ(page->readSymbol(), u"arrow.clockwise"_s);
    EXPECT_EQ(page->readHelp(), u"Read the folder again"_s);
    EXPECT_FALSE(page->quiet());

    QSignalSpy scans(model.get(), &AppModel::scansChanged);
    page->read();
    EXPECT_TRUE(model->state(folder).scanning);
    EXPECT_GE(scans.size(), 1);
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
    const int asked = model->settingsRequests();
    page->openNamingSettings();
    EXPECT_EQ(model->settingsRequests(), asked + 1);
    EXPECT_EQ(model->settingsPane(), std::optional(u"naming"_s));

    useLanguageModel(true, ModelStatus::unavailable);
    EXPECT_TRUE(page->aiNoticeShown());
    EXPECT_EQ(page->aiNoticeAction(), QString());

    // Hidden on one page, it is gone from every page, and stays gone.
    page->dismissAiNotice();
    EXPECT_TRUE(model->aiNoticeDismissed());
    EXPECT_FALSE(page->aiNoticeShown());
    EXPECT_FALSE(other->aiNoticeShown());
    EXPECT_FALSE(makePage(desktop)->aiNoticeShown());
    EXPECT_FALSE(noticed.isEmpty());

    model->setMessage(u"The drive is full."_s);
    EXPECT_TRUE(page->messageShown());
    EXPECT_EQ(page->messageText(), u"The drive is full."_s);
    page->dismissMessage();
    EXPECT_FALSE(model->message().has_value());
    EXPECT_FALSE(page->messageShown());
}

TEST_F(FolderPage, TheMilestoneShowsUntilTheModelClearsIt)
{
    QSignalSpy changed(page.get(), &FolderViewModel::milestoneChanged);
    EXPECT_FALSE(page->milestoneShown());
    model->countTowardMilestones(12);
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
    model->setOpenGroup(u"Finance"_s);
    EXPECT_EQ(page->openGroup(), u"Finance"_s);
    EXPECT_EQ(other->openGroup(), QString());
    model->setOpenGroup(u"Elsewhere"_s);
    EXPECT_EQ(page->openGroup(), QString());
}

TEST_F(FolderPage, TheCheckAskedForIsThisFolders)
{
    page->check();
    EXPECT_EQ(model->checking(), std::optional(folder));
}

TEST_F(FolderPage, TheMainWindowMakesAPageModelThatGoesWithItsPage)
{
    MainViewModel view(*model, {});
    auto owner = std::make_unique<QObject>();
    model->setSelection(SidebarItem::page(SidebarItem::Page::history));
    EXPECT_EQ(view.folderPage(owner.get()), nullptr);
    model->setSelection(SidebarItem::folderPage(desktop));
    QPointer<FolderViewModel> made = view.folderPage(owner.get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->folder(), desktop);
    EXPECT_EQ(made->parent(), &view);
    owner.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(made.isNull());
}

// The real FolderView.qml over the page of Downloads, below a strip of the window's toolbar, inside an item that
// counts the keys the page lets go.
class FolderPageWindow : public FolderPage
{
protected:
    ~FolderPageWindow() override { window.reset(); }
    static void TearDownTestSuite()
    {
        delete madeEngine;
        madeEngine = nullptr;
    }

    void open(QSize size = {1600, 1000})
    {
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&engine());
        component.setData("import QtQuick\nimport Pellam\nItem {\n"
                          "    property alias page: view.page\n"
                          "    property var passed: []\n"
                          "    Keys.onPressed: event => passed = passed.concat([event.key])\n"
                          "    StudioCanvas { anchors.fill: parent }\n"
                          "    FolderView { id: view; anchors.fill: parent; anchors.topMargin: 52 }\n"
                          "}",
                          QUrl(u"qrc:/folder-page-test.qml"_s));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        content = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(page.get())}}));
        ASSERT_TRUE(content) << component.errorString().toStdString();
        content->setParent(window.get());
        content->setParentItem(window->contentItem());
        environment()->setAnimationsOff(true);
        window->resize(size);
        content->setSize(window->size());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        view()->forceActiveFocus();
    }
    EnvironmentValues *environment() const
    {
        return qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(content, true));
    }
    // The shown item named `name`, through the item tree and the popups' overlay.
    QQuickItem *find(const QString &name) const
    {
        QList<QQuickItem *> left{window->contentItem()};
        while (!left.isEmpty()) {
            QQuickItem *item = left.takeFirst();
            if (item->objectName() == name && item->isVisible())
                return item;
            left.append(item->childItems());
        }
        return nullptr;
    }
    QQuickItem *view() const { return content->findChild<QQuickItem *>(u"folderView"_s); }
    // The keys that went past the page, in order, without the modifier keys pressed on their own.
    QList<int> passed() const
    {
        QList<int> keys;
        for (const QVariant &key : content->property("passed").toList()) {
            if (key.toInt() != Qt::Key_Control && key.toInt() != Qt::Key_Shift)
                keys.append(key.toInt());
        }
        return keys;
    }
    // The sheet's window-modal popup is open.
    bool sheetShown(const QString &name) const
    {
        const QObject *sheet = content->findChild<QObject *>(name);
        return sheet && sheet->property("visible").toBool();
    }
    void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.get(), pressed, modifiers);
    }
    QUrl previewed() const
    {
        return model->previewing() ? model->previewing()->toMap().value(u"url"_s).toUrl() : QUrl();
    }
    void pictures(const QString &name)
    {
        for (const char *look : {"light", "dark"}) {
            environment()->setAppearance(QString::fromLatin1(look));
            QSignalSpy drawn(window.get(), &QQuickWindow::frameSwapped);
            window->update();
            ASSERT_TRUE(drawn.wait(10000));
            const QString file = u"folder-page-%1-%2.png"_s.arg(name, QString::fromLatin1(look));
            EXPECT_TRUE(window->grabWindow().save(QDir(test::galleryFolder()).filePath(file))) << file.toStdString();
        }
    }

    std::unique_ptr<QQuickWindow> window;
    QQuickItem *content = nullptr;
};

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

TEST_F(FolderPageWindow, ArrowsWalkTheCardsAndWrap)
{
    show(folder, four());
    open();
    const QStringList cards = ids();
    ASSERT_GE(cards.size(), 3);

    // Left with nothing focused focuses the first card, not the last.
    key(Qt::Key_Left);
    EXPECT_EQ(model->focusedCard(), std::optional(cards.first()));
    key(Qt::Key_Up);
    EXPECT_EQ(model->focusedCard(), std::optional(cards.last()));
    key(Qt::Key_Right);
    EXPECT_EQ(model->focusedCard(), std::optional(cards.first()));
    key(Qt::Key_Down);
    EXPECT_EQ(model->focusedCard(), std::optional(cards.at(1)));
    EXPECT_TRUE(passed().isEmpty());

    // Escape drops the focus; with nothing focused it goes on.
    key(Qt::Key_Escape);
    EXPECT_EQ(model->focusedCard(), std::nullopt);
    key(Qt::Key_Escape);
    EXPECT_EQ(passed(), QList<int>{Qt::Key_Escape});
}

TEST_F(FolderPageWindow, ReturnOpensOnlyACardOfThisBoard)
{
    show(folder, four());
    show(desktop, {waiting(u"elsewhere.pdf"_s, u"Travel"_s)});
    open();

    // A focus left on another folder's page is no focus here: the key goes on and nothing opens.
    model->setFocusedCard(u"Travel"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(model->openGroup(), std::nullopt);
    EXPECT_EQ(passed(), QList<int>{Qt::Key_Return});
    EXPECT_EQ(find(u"groupPanel"_s), nullptr);

    model->setFocusedCard(u"Finance"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(model->openGroup(), std::optional(u"Finance"_s));
    EXPECT_TRUE(soon([&] { return find(u"groupPanel"_s) != nullptr; }));
    EXPECT_EQ(passed().size(), 1);

    // An open card of another folder shows no panel here.
    model->setOpenGroup(u"Travel"_s);
    EXPECT_TRUE(soon([&] { return find(u"groupPanel"_s) == nullptr; }));
}

TEST_F(FolderPageWindow, SpaceShowsTheHoveredFileFirst)
{
    const QList<Proposal> shown = four();
    show(folder, shown);
    open();
    model->setFocusedCard(u"Finance"_s);
    model->setHoveredFile(shown.at(2).original());
    key(Qt::Key_Space);
    EXPECT_EQ(previewed(), QUrl::fromLocalFile(shown.at(2).original().path()));

    model->setHoveredFile(std::nullopt);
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
    model->setHoveredFile(done.id);
    key(Qt::Key_Backspace, Qt::ControlModifier);
    model->setHoveredFile(shown.at(1).original());
    key(Qt::Key_Backspace);
    EXPECT_EQ(model->state(folder).proposals.size(), 4);
    EXPECT_EQ(passed(), (QList<int>{Qt::Key_Backspace, Qt::Key_Backspace}));

    key(Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(model->state(folder).proposals.size(), 3);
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
    EXPECT_FALSE(model->state(folder).scanning);
    EXPECT_EQ(button->property("text").toString(), u"Read Again"_s);

    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_TRUE(model->state(folder).scanning);
    EXPECT_EQ(button->property("text").toString(), u"Stop"_s);
}

TEST_F(FolderPageWindow, EachSheetShowsOnlyOnItsFoldersPage)
{
    show(folder, four());
    show(desktop, {waiting(u"elsewhere.pdf"_s, u"Travel"_s)});
    open();

    model->setReviewing(desktop);
    model->setChecking(desktop);
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheetShown(u"reviewSheet"_s));
    EXPECT_FALSE(sheetShown(u"checkSheet"_s));

    model->setReviewing(folder);
    ASSERT_TRUE(soon([&] { return sheetShown(u"reviewSheet"_s); }));
    key(Qt::Key_Escape);
    EXPECT_EQ(model->reviewing(), std::nullopt);
    EXPECT_TRUE(soon([&] { return !sheetShown(u"reviewSheet"_s); }));

    // The top bar's check opens this folder's check sheet.
    model->setChecking(std::nullopt);
    QObject *bar = find(u"topBar"_s)->property("bar").value<QObject *>();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->property("showsCheck").toBool());
    QMetaObject::invokeMethod(bar, "check");
    EXPECT_EQ(model->checking(), std::optional(folder));
    ASSERT_TRUE(soon([&] { return sheetShown(u"checkSheet"_s); }));
    key(Qt::Key_Escape);
    EXPECT_EQ(model->checking(), std::nullopt);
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
    EXPECT_TRUE(model->aiNoticeDismissed());
    EXPECT_TRUE(soon([&] { return find(u"aiNotice"_s) == nullptr; }));

    model->setMessage(u"The drive is full."_s);
    EXPECT_TRUE(soon([&] { return find(u"messageNotice"_s) != nullptr; }));
    QMetaObject::invokeMethod(find(u"messageNotice"_s), "dismiss");
    EXPECT_EQ(model->message(), std::nullopt);
}

TEST_F(FolderPageWindow, Pictures)
{
    if (QGuiApplication::platformName() == u"offscreen"_s)
        GTEST_SKIP() << "drawn under a virtual X server";
    const QList<Proposal> shown = {
        waiting(u"scan0041.pdf"_s, u"Finance"_s),          waiting(u"IMG_2231.pdf"_s, u"Finance"_s),
        waiting(u"lecture 4.docx"_s, u"Documents"_s),      waiting(u"DSC_0192.jpg"_s, u"Images"_s),
        waiting(u"receipt(3).pdf"_s, u"Finance"_s, false), waiting(u"boarding.pdf"_s, u"Travel"_s),
    };
    show(folder, {});
    scanning(folder, true);
    open({1320, 900});
    pictures(u"reading"_s);

    show(folder, shown);
    useLanguageModel(true, ModelStatus::notEnabled);
    pictures(u"ready"_s);
    model->setAiNoticeDismissed(true);

    show(folder, {});
    pictures(u"quiet"_s);

    model->countTowardMilestones(12);
    ASSERT_TRUE(soon([&] { return find(u"milestone"_s) != nullptr; }));
    pictures(u"milestone"_s);
    clock.tick();

    // Last, as the folder is read again after its sort.
    show(folder, shown);
    const int before = model->sortsFinished();
    model->sort(shown.mid(0, 3), folder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->sortsFinished() == before + 1; }, 15000));
    ASSERT_TRUE(soon([&] { return find(u"sortedBar"_s) != nullptr; })) << model->messageText().toStdString();
    pictures(u"sorted"_s);
}

} // namespace
