// The real Clean Up page drawn offscreen: the empty page, the lists and similar sets, the Trash confirmation, and
// pictures light and dark.
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "SharedQuickEngine.h"

#include "Screens/Cleanup/CleanupPage.h"
#include "Shell/ScreenParts.h"

#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/CleanUp.h"

#include "Support/InLocale.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Loads the page's QML into a window and checks what is drawn by looking items up by name. The
// import links in the static plugin behind `import Pellam`. The fixture holds the lists, the page
// reads them through callbacks, and `show` swaps them and sends the model's signals. Tests then
// compare the items' properties and draw pictures in both looks.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

class CleanupViewTest : public testing::Test
{
protected:
    CleanupViewTest()
    {
        model = std::make_unique<AppModel>(AppModel::Services::test(home.path()));
        page = std::make_unique<CleanupPage>(
            ScreenParts::main(*model).cleanup,
            CleanupPage::Services{[this] { return cleanup; }, [this] { return similar; }});
        QQmlComponent component(&test::SharedQuickEngine::get());
        // Animations are off so that lookups and pictures meet the page in its settled state, not
        // halfway through a change. The frame has the window's size, 1000 by 760.
        component.setData("import QtQuick\nimport Pellam\n"
                          "Item { id: frame; required property CleanupPage page; width: 1000; height: 760\n"
                          "EnvironmentValues.animationsOff: true\n"
                          "CleanupView { anchors.fill: parent; page: frame.page } }",
                          QUrl(u"qrc:/cleanup-view-test.qml"_s));
        // `page` is a required property, so it has to be given at creation; setting it afterwards
        // would be too late.
        frame.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"page"_s, QVariant::fromValue(page.get())}})));
        // A constructor can't use gtest's `ASSERT` macros, and every test would go on to use a
        // null frame, so the run stops here with the QML errors.
        if (!frame)
            qFatal("%s", qPrintable(component.errorString()));
        // This sets the visual parent only; the frame still belongs to the `unique_ptr`.
        frame->setParentItem(window.contentItem());
        window.resize(1000, 760);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, test::patience()));
        // The showing asked the model to look; an empty test profile finds nothing.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !page->lookingForCleanup() && !page->lookingForSimilar(); },
                                    test::patience()));
    }
    ~CleanupViewTest() override
    {
        // Images still loading are waited for while their items exist. Then the frame goes, ahead
        // of the window it is shown in and the page it is bound to.
        test::waitForImages(window.contentItem());
        frame.reset();
    }
    void show(QList<CleanupItem> items, QList<SimilarPhotos> sets)
    {
        cleanup = std::move(items);
        similar = std::move(sets);
        emit model->cleanUp().cleanupChanged();
        emit model->cleanUp().similarChanged();
        // Lets events already posted run, so that the items are up to date before a test looks for
        // them.
        QCoreApplication::processEvents();
    }
    // The path lies in the test's home, but no file is written there; the page needs only the
    // item's data.
    CleanupItem item(const QString &name, CleanupReason reason, qint64 size) const
    {
        return {FileUrl::fromPath(home.filePath(u"Downloads/"_s + name)), std::move(reason), size};
    }
    QList<QQuickItem *> shown(const QString &name) const { return test::shownNamed(window.contentItem(), name); }
    QQuickItem *find(const QString &name) const { return test::firstShownNamed(window.contentItem(), name); }
    void pictures(const QString &name)
    {
        test::drawInBothLooks(window, *test::environmentOf(frame.get()), u"cleanup-"_s + name);
    }
    // The engine is shared by the tests of the suite, so it is released once, after the last
    // fixture and its frame are gone.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // Comes first so that the locale is set before the model and the page are made and stays until
    // both are gone; the tests compare English texts.
    test::InLocale english{u"en_US"_s};
    test::TempFolder home;
    QList<CleanupItem> cleanup;
    QList<SimilarPhotos> similar;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<CleanupPage> page;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> frame;
};

} // namespace

TEST_F(CleanupViewTest, AnEmptyPageSaysWhatItWatchesFor)
{
    ASSERT_TRUE(find(u"watches"_s));
    EXPECT_EQ(find(u"title"_s)->property("accent").toString(), u"clear"_s);
    EXPECT_EQ(find(u"line"_s)->property("text").toString(), u"Nothing here needs you right now."_s);
    // Enabled because the constructor waited until both searches had ended.
    EXPECT_TRUE(find(u"lookAgain"_s)->isEnabled());
    pictures(u"empty"_s);
}

TEST_F(CleanupViewTest, ListsAndSimilarSetsShowWithTheirButtons)
{
    // `n` runs from 2 to 13, which makes twelve others, IMG_0002 to IMG_0013, padded to four
    // digits.
    SimilarPhotos burst{FileUrl::fromPath(home.filePath(u"Photos/IMG_0001.jpg"_s)), {}};
    for (int n = 2; n < 14; ++n)
        burst.others.append(FileUrl::fromPath(home.filePath(u"Photos/IMG_%1.jpg"_s.arg(n, 4, 10, QChar(u'0')))));
    const SimilarPhotos pair{FileUrl::fromPath(home.filePath(u"Photos/Beach.jpg"_s)),
                             {FileUrl::fromPath(home.filePath(u"Photos/Beach 2.jpg"_s))}};
    show({item(u"Firefox Setup.dmg"_s, {CleanupReason::Installed{u"Firefox"_s}}, 140'000'000),
          item(u"ubuntu.iso"_s, {CleanupReason::Large{}}, 5'100'000'000),
          item(u"old notes.txt"_s, {CleanupReason::Untouched{400}}, 12'000)},
         {burst, pair});
    EXPECT_FALSE(find(u"watches"_s));
    EXPECT_EQ(find(u"title"_s)->property("accent").toString(), u"lighter"_s);
    // Each of the three items has a reason of its own, so there are as many groups as rows.
    EXPECT_EQ(shown(u"group"_s).size(), 3);
    EXPECT_EQ(shown(u"cleanupRow"_s).size(), 3);
    EXPECT_EQ(shown(u"similarRow"_s).size(), 2);
    EXPECT_TRUE(find(u"keepBestOfEach"_s));
    // Twelve others less the seven shown leave “+5”; the pair has a single copy and no remainder.
    EXPECT_EQ(find(u"more"_s)->property("text").toString(), u"+5"_s);
    pictures(u"lists"_s);

    // Group 0 is the installers, with one file in it, so the question names that file instead of
    // giving a count.
    page->trashAll(0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(u"trashTitle"_s) != nullptr; }, test::patience()));
    EXPECT_EQ(find(u"trashTitle"_s)->property("text").toString(), u"Move “Firefox Setup.dmg” to the Trash?"_s);
    pictures(u"trash"_s);
    page->cancelTrash();
    // Cancelling has to take the question off the screen, not just empty the page's list; a lookup
    // gives null once no such item is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(u"trashTitle"_s) == nullptr; }, test::patience()));
}
