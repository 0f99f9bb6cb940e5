// The folder page's test fixtures: a model over a test profile with Downloads and Desktop, the page of Downloads, and
// the real FolderView.qml over it in a window of its own.
#pragma once

#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/CloserLooks.h"
#include "Model/FolderPages.h"
#include "Model/LanguageModelStatus.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"
#include "Screens/FolderView/Page/Board.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include "History/HistoryStore.h"
#include "Platform/ArgumentDomain.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include "../FakeClock.h"
#include "../GalleryFolder.h"
#include "../ItemTree.h"
#include "../SharedQuickEngine.h"

#include <QDBusConnection>
#include <QDir>
#include <QLocale>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace pellam::test {

using namespace Qt::Literals::StringLiterals;

// The condition holds within five seconds, events running meanwhile.
inline bool soon(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, patience());
}

// A model over a test profile with Downloads and Desktop, its language model in a status the test sets, milestones
// counted from 990 sorted files and shown until the test's clock moves, and the page of Downloads. Its decks record
// only, unless the test makes its own (an empty maker: the model's own stage).
class FolderPage : public testing::Test
{
protected:
    using DeckMaker = std::function<std::unique_ptr<FlightDeck>()>;

    explicit FolderPage(std::optional<DeckMaker> makeDeck = std::nullopt)
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QDir().mkpath(folder.path());
        QDir().mkpath(desktop.path());
        auto services = AppModel::Services::test(home.path());
        services.watchesAtStart = false;
        if (makeDeck)
            services.makeDeck = *makeDeck;
        services.modelStatus = [this] { return status; };
        // Only the milestone's moment waits for the test's clock; every other pause is the real one.
        services.pause = [this, real = services.pause](std::chrono::milliseconds duration, CancelToken token) {
            return duration == std::chrono::milliseconds(3200) ? clock.pause()(duration, token) : real(duration, token);
        };
        services.arguments =
            LaunchArguments(ArgumentDomain::parse({u"-milestones"_s, u"yes"_s, u"-sortedEver"_s, u"990"_s}));
        model = std::make_unique<AppModel>(std::move(services));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model->arrivals().sortingArrivals(folder); }, patience()));
        QThreadPool::globalInstance()->waitForDone();
        model->preferences().setMotion(Motion::off);
        model->watchedFolders().setFolders({folder, desktop});
        page = makePage(folder);
    }
    ~FolderPage() override
    {
        for (const FileUrl &each : {folder, desktop})
            EXPECT_TRUE(QTest::qWaitFor([&] { return !model->folderPages().state(each).scanning; }, patience()));
        test::await(model->profile().history->flush());
        QLocale::setDefault(QLocale::c());
    }

    std::unique_ptr<FolderViewModel> makePage(const FileUrl &shown) const
    {
        FolderViewModel::Services services;
        services.fileManager.bus = QDBusConnection(u"no-bus"_s);
        services.fileManager.start = [](const QString &, const QStringList &) { return true; };
        return std::make_unique<FolderViewModel>(ScreenParts::folder(*model), shown, std::move(services));
    }
    // Before the test shows any state: a new setting reads every folder again.
    void useLanguageModel(bool on, ModelStatus now)
    {
        PellamSettings settings = model->preferences().settings();
        settings.useAppleIntelligence = on;
        model->preferences().setSettings(settings);
        status = now;
        model->modelStatus().refresh();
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
            state.groups.insert(shown.original(),
                                model->folderPages().group(shown.moves() ? shown.destinationFolder : std::nullopt));
        }
        state.sorted = sorted;
        QHash<FileUrl, FolderState> states = model->folderPages().states();
        states.insert(in, state);
        model->folderPages().setStates(states);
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
        QHash<FileUrl, FolderState> states = model->folderPages().states();
        states[in].scanning = on;
        model->folderPages().setStates(states);
    }
    // A mark on the folder's state that only a full read clears: a read of an empty folder may end before the call
    // that started it returns.
    void markUnread(const FileUrl &in)
    {
        QHash<FileUrl, FolderState> states = model->folderPages().states();
        states[in].error = u"not read since"_s;
        model->folderPages().setStates(states);
    }
    bool readAgain(const FileUrl &in) const
    {
        return soon([&] { return !model->folderPages().state(in).scanning && !model->folderPages().state(in).error; });
    }

    test::TempFolder home;
    FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    FileUrl desktop = FileUrl::fromPath(home.filePath(u"Desktop"_s));
    ModelStatus status = ModelStatus::ready;
    test::FakeClock clock;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<FolderViewModel> page;
};

// The real FolderView.qml over the page of Downloads, below a strip of the window's toolbar, inside an item that
// counts the keys the page lets go.
class FolderPageWindow : public FolderPage
{
protected:
    explicit FolderPageWindow(std::optional<DeckMaker> makeDeck = std::nullopt) : FolderPage(std::move(makeDeck)) {}
    ~FolderPageWindow() override { window.reset(); }
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    void open(QSize size = {1600, 1000})
    {
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData("import QtQuick\nimport Pellam\nItem {\n"
                          "    property alias page: view.page\n"
                          "    property var passed: []\n"
                          "    Keys.onPressed: event => passed = passed.concat([event.key])\n"
                          "    StudioCanvas { anchors.fill: parent }\n"
                          "    FolderView { id: view; anchors.fill: parent; anchors.topMargin: 52; stripHeight: 52 }\n"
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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), patience()));
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), patience()));
        view()->forceActiveFocus();
    }
    EnvironmentValues *environment() const { return test::environmentOf(content); }
    // The shown item named `name`, through the item tree and the popups' overlay.
    QQuickItem *find(const QString &name) const { return test::firstShownNamed(window->contentItem(), name); }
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
        return model->closerLooks().previewing() ? model->closerLooks().previewing()->shownUrl() : QUrl();
    }
    void pictures(const QString &name) { test::drawInBothLooks(*window, *environment(), u"folder-page-"_s + name); }

    std::unique_ptr<QQuickWindow> window;
    QQuickItem *content = nullptr;
};

} // namespace pellam::test
