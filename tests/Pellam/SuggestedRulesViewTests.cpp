// The rule-suggestion section and the suggestion row drawn by the real Qt Quick on the offscreen platform: the empty
// line, two suggestions answered by their buttons and gone at once, and a row's button and urgent tone; pictures of
// each, light and dark.
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "Look/RowList.h"
#include "Model/AppModel.h"
#include "Model/Preferences.h"
#include "Model/SuggestedRulesList.h"
#include "Model/Suggestions.h"

#include "FakeClock.h"
#include "SharedQuickEngine.h"

#include "History/HistoryStore.h"
#include "Platform/UserDefaults.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Draws the suggestion section and the nudge rows in a real window and drives them by mouse
// clicks. The fixture builds a model on a temporary folder and a list over the model's
// suggestions, and turns QML text into an item in a window. The tests then find items by name,
// click them and read the effect from the list, the preferences, the stored defaults or the item's
// own properties. The QML plugin is linked statically, so it has to be imported here for the
// engine to know its types.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

class SuggestedRulesViewTest : public testing::Test
{
protected:
    SuggestedRulesViewTest()
    {
        auto services = AppModel::Services::test(home.path());
        services.pause = clock.pause();
        services.watchesAtStart = false;
        model = std::make_unique<AppModel>(std::move(services));
        store = model->profile().history;
        list = std::make_unique<SuggestedRulesList>(model->suggestions());
    }
    ~SuggestedRulesViewTest() override
    {
        // Taken down from the outside in: the window's items use the list, and the list uses the
        // model's suggestions. The store is shared, so it is still there after the model, and its
        // pending writes can be awaited before the folder goes.
        window.reset();
        list.reset();
        model.reset();
        test::await(store->flush());
    }
    // The engine is shared by the tests of this suite, so it is released once after the last of
    // them and not in each destructor.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // An item made from QML text with `properties`, 640 points wide, in its own window sized to it.
    QQuickItem *show(const QString &qml, const QVariantMap &properties = {})
    {
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData(("import QtQuick\nimport Pellam.Look\n" + qml).toUtf8(), QUrl(u"qrc:/suggested-test.qml"_s));
        // The properties are set before the component's creation completes, so the section does
        // not have to start without its list.
        auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        window = std::make_unique<QQuickWindow>();
        // The window takes the item in two ways: as QObject parent it deletes it, as visual parent
        // it draws it. Without the second the item would never show.
        item->setParent(window.get());
        item->setParentItem(window->contentItem());
        window->resize(640, 200);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
        return item;
    }
    // The section in a padded card-coloured frame; waits until its list is loaded.
    QQuickItem *showSection()
    {
        // The spy has to be there before the section is made, as the load may already finish while
        // show() runs; hence the check below accepts a signal that has come before it waits for
        // one.
        QSignalSpy loaded(list.get(), &SuggestedRulesList::loaded);
        // The alias lets the initial properties reach the inner section. The margin of 24 gives
        // 640 - 2 * 24 = 592 for the width and adds 48 to the height.
        QQuickItem *frame = show(u"Rectangle { property alias list: section.list; width: 640; "
                                 u"height: section.implicitHeight + 48; color: EnvironmentValues.palette.card; "
                                 u"SuggestedRules { id: section; x: 24; y: 24; width: 592 } }"_s,
                                 {{u"list"_s, QVariant::fromValue<QObject *>(list.get())}});
        EXPECT_TRUE(loaded.size() == 1 || loaded.wait(test::patience()));
        fit(frame);
        return frame;
    }
    void fit(QQuickItem *frame) const
    {
        // Pending events run first so that the frame's height, which follows the loaded section,
        // is up to date when the window takes it.
        QCoreApplication::processEvents();
        window->resize(int(frame->width()), int(frame->height()));
    }
    QQuickItem *find(const QString &name) const
    {
        QQuickItem *item = test::firstShownNamed(window->contentItem(), name);
        if (!item)
            ADD_FAILURE() << "no item " << name.toStdString();
        return item;
    }
    void click(const QString &name) const
    {
        const QQuickItem *item = find(name);
        ASSERT_TRUE(item);
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    test::TempFolder home;
    test::FakeClock clock;
    std::unique_ptr<AppModel> model;
    std::shared_ptr<HistoryStore> store;
    std::unique_ptr<SuggestedRulesList> list;
    std::unique_ptr<QQuickWindow> window;
};

} // namespace

TEST_F(SuggestedRulesViewTest, WithNothingToOfferOnlyTheEmptyLineShows)
{
    QQuickItem *frame = showSection();
    ASSERT_TRUE(frame);
    EXPECT_EQ(find(u"suggestedHeader"_s)->property("text"), u"Suggested from what you do"_s);
    EXPECT_EQ(find(u"suggestedEmpty"_s)->property("text"),
              u"Nothing yet. When you keep putting back a kind of file, or keep its old name, Quillory suggests a "
              u"rule here."_s);
    EXPECT_TRUE(test::shownNamed(window->contentItem(), u"suggestedRows"_s).isEmpty());
    test::drawInBothLooks(*window, *test::environmentOf(frame), u"suggested-rules-empty"_s);
}

TEST_F(SuggestedRulesViewTest, EachButtonTakesItsRowAwayAtOnce)
{
    // Three kept names of one kind are enough for a suggestion, so the two kinds make two rows.
    for (const FileCategory kind : {FileCategory::screenshot, FileCategory::photo})
        for (int n = 0; n < 3; ++n)
            model->suggestions().noteKeptName(kind);
    QQuickItem *frame = showSection();
    ASSERT_TRUE(frame);
    ASSERT_EQ(list->rows()->count(), 2);
    EXPECT_TRUE(test::shownNamed(window->contentItem(), u"suggestedEmpty"_s).isEmpty());
    test::drawInBothLooks(*window, *test::environmentOf(frame), u"suggested-rules-two"_s);

    // Copied before the clicks, since the list drops a suggestion as soon as it is answered.
    const QList<RuleSuggestion> offered = list->suggestions();
    // Both rows have a button of this name; the first one shown is clicked, so the first
    // suggestion is the one dismissed.
    click(u"noThanks"_s);
    EXPECT_EQ(list->rows()->count(), 1);
    EXPECT_EQ(model->profile().defaults->strings(u"dismissedRules"_s), QStringList{offered.first().rule.text});
    // The row taken away fades out where it was; the next click is on the one left.
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::shownNamed(window->contentItem(), u"addRule"_s).size() == 1; },
                                test::patience()));
    click(u"addRule"_s);
    EXPECT_EQ(list->rows()->count(), 0);
    EXPECT_EQ(model->preferences().settings().rules, QList<Rule>{offered.last().rule});
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::firstShownNamed(window->contentItem(), u"suggestedEmpty"_s); },
                                test::patience()));
}

TEST_F(SuggestedRulesViewTest, ANudgeRowsButtonActsAndUrgentOnesTakeTheAlarmColour)
{
    // The alias ties urgent to the first row alone, and only that row counts its action. The row's
    // parent is the Column, whose parent is the frame, hence parent.parent.
    QQuickItem *frame =
        show(u"Rectangle { property alias urgent: row.urgent; property int acted: 0; width: 640; height: 150; "
             u"color: EnvironmentValues.palette.card; Column { x: 24; y: 12; width: 592; "
             u"NudgeRow { id: row; width: parent.width; symbol: 'creditcard'; title: 'Pay Acme Power'; "
             u"detail: '$12.40 · Due tomorrow'; action: 'Look'; onActed: parent.parent.acted += 1 } "
             u"NudgeRow { width: parent.width; symbol: 'photo.stack'; title: '2 sets of nearly the same photo'; "
             u"detail: 'Keep the best of each; the rest are set aside, never deleted'; action: 'Choose' } } }"_s);
    ASSERT_TRUE(frame);
    const QVariantMap palette = test::environmentOf(frame)->palette();
    const QList<QQuickItem *> details = test::shownNamed(frame, u"nudgeDetail"_s);
    ASSERT_EQ(details.size(), 2);
    EXPECT_EQ(details.at(0)->property("color").value<QColor>(), palette.value(u"muted"_s).value<QColor>());
    frame->setProperty("urgent", true);
    EXPECT_EQ(details.at(0)->property("color").value<QColor>(), palette.value(u"vermilion"_s).value<QColor>());
    EXPECT_EQ(details.at(1)->property("color").value<QColor>(), palette.value(u"muted"_s).value<QColor>());
    // show() leaves the window 200 high; this brings it to the frame's 150 before the pictures are
    // taken.
    window->resize(640, 150);
    test::drawInBothLooks(*window, *test::environmentOf(frame), u"nudge-rows"_s);
    click(u"nudgeAction"_s);
    EXPECT_EQ(frame->property("acted").toInt(), 1);
}
