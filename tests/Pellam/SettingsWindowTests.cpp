// The real Settings window drawn offscreen: its size and panes, which scroll, one write per control change, a rule
// dragged to the top of the list, a rule edited in place, and a sentence the reader can't use.
#include "ItemTree.h"
#include "StoredModel.h"

#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Screens/Settings/RulesPaneModel.h"
#include "Screens/Settings/SettingsViewModel.h"
#include "SharedQuickEngine.h"
#include "Shell/SceneValues.h"
#include "Shell/SceneWindows.h"

#include "Support/Patience.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// Names the plugin class of the statically linked QML module so that the linker keeps it; the
// types it registers can then be imported by the QML text the fixture compiles.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each test gets a model, a view and a window of its own; only the QML engine is shared between
// them. The tests act on the window as a user would, then compare what it shows with what the
// model has stored.
class SettingsWindowTest : public testing::Test
{
protected:
    // Runs once, after the last test of the suite, when the last fixture and its window are gone;
    // releasing the engine earlier would take it from under a live window.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // The body runs before the members are destroyed, so the window and its items are still there
    // to be waited for.
    ~SettingsWindowTest() override { test::waitForImages(window->contentItem()); }

    SettingsWindowTest()
    {
        // Set before the QML is made, so that its bindings read it from the start. A default
        // `PellamSettings` still equals the stored settings afterwards, which a test below relies
        // on.
        stored.model->preferences().setMotion(Motion::off);
        QQmlComponent component(&test::SharedQuickEngine::get());
        // The URL names no file: it is the base for relative names and the source shown in error
        // messages.
        component.setData("import Pellam.Screens.Settings\nSettingsView {}", QUrl(u"qrc:/settings-test.qml"_s));
        // A constructor can't use ASSERT_ macros, which return from the function, so a window that
        // can't be made ends the program with the QML error.
        if (component.isError())
            qFatal("%s", qPrintable(component.errorString()));
        // Initial properties are set while the object is being created, which is what required
        // properties need. The cast gives null when the root isn't a window; otherwise the caller
        // owns the new object, and `window` keeps it.
        window.reset(qobject_cast<QQuickWindow *>(
            component.createWithInitialProperties({{u"scene"_s, QVariant::fromValue<QObject *>(&scene)},
                                                   {u"view"_s, QVariant::fromValue<QObject *>(&view)}})));
        if (!window)
            qFatal("%s", qPrintable(component.errorString()));
        window->show();
        // Typed keys go to the focused item of the active window, so the tests can type only once
        // this has taken effect.
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), test::patience()));
    }

    // Waits until the window has laid out what it shows: items lay themselves out before a frame is drawn.
    void settle() const
    {
        // The spy stands before the update is asked for, so the frame can't be drawn unnoticed.
        QSignalSpy drawn(window.get(), &QQuickWindow::frameSwapped);
        window->update();
        EXPECT_TRUE(drawn.wait(test::patience()));
        // Then the frame's rows fill the window.
        const QQuickItem *frame = test::firstShownNamed(window->contentItem(), u"settingsFrame"_s);
        // Adds up the heights of the visible children alone, then rounds, as a window's height is
        // a whole number: rows of 52 and 448.4 make 500.
        const auto rows = [frame] {
            qreal height = 0;
            for (const QQuickItem *row : frame->childItems())
                height += row->isVisible() ? row->height() : 0;
            return qRound(height);
        };
        // The rows may need more than the one frame to come to rest, hence a wait and not a single
        // comparison.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->height() == rows(); }, test::patience()));
    }
    void showPane(const QString &name)
    {
        view.setPaneName(name);
        settle();
    }
    QQuickItem *pane() const
    {
        // The named item loads the pane, and its `item` property is the pane itself. Null when no
        // such item is shown or it has loaded nothing.
        QQuickItem *loader = test::firstShownNamed(window->contentItem(), u"settingsPane"_s);
        return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
    }
    QQuickItem *named(const QString &name) const { return test::firstShownNamed(window->contentItem(), name); }
    QList<QQuickItem *> allNamed(const QString &name) const { return test::shownNamed(window->contentItem(), name); }
    void store(const QList<Rule> &rules)
    {
        // Replaces the rules in a copy of the whole record and writes that back, so the other
        // settings stay as they are. The tests call this before they make their spies, so it isn't
        // counted as a change.
        PellamSettings value = stored.model->preferences().settings();
        value.rules = rules;
        stored.model->preferences().setSettings(value);
    }
    const QList<Rule> &rules() const { return stored.model->preferences().settings().rules; }
    // The shown item named `name` highest in the window.
    QQuickItem *topmost(const QString &name) const
    {
        // After a drag, the order of the items in the tree need not be their order on screen, so
        // the position decides. At least one item of that name must be shown.
        const QList<QQuickItem *> found = allNamed(name);
        return *std::min_element(found.cbegin(), found.cend(), [](const QQuickItem *a, const QQuickItem *b) {
            return centreOf(a).y() < centreOf(b).y();
        });
    }
    static QPoint centreOf(const QQuickItem *item)
    {
        // The scene's coordinates are the window's, which the simulated mouse takes.
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(const QQuickItem *item) { QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(item)); }
    // Types plain ASCII text into the focused field, one key at a time.
    void type(const QString &text)
    {
        for (const QChar character : text)
            QTest::keyClick(window.get(), character.toLatin1());
    }

    // The order of these members matters: `scene` and `view` are built from the stored model, and
    // the window shows both. Destroyed in reverse, the window goes first, while the objects its
    // bindings read still exist.
    test::StoredModel stored;
    SceneValues scene{*stored.model, SceneValues::Scene::settings};
    SettingsViewModel view{SceneWindows::settingsParts(*stored.model)};
    std::unique_ptr<QQuickWindow> window;
};

Rule rule(const QString &text)
{
    // A rule for receipts that names no words yet, with a folder made from its text: `Rides` goes
    // to `Finance/Rides`. The differing texts let a test tell its rules apart after a move.
    return Rule(text, {FileCategory::receipt}, {}, {}, {}, Rule::Action::move, u"Finance/"_s + text);
}

} // namespace

TEST(SettingsWindowHeight, TheTallestPaneWithinTheScreen)
{
    // A window takes at most nine tenths of the screen: 900 wanted on 600 gives 540. On 1080 the
    // limit is 972, so 900 stays. A limit of 270 on a screen of 300 gives way to `shortest`, as
    // does a wanted 200. A screen height of 0 sets no limit.
    const struct
    {
        int wanted;
        int screen;
        int opening;
    } cases[] = {
        {900, 1080, 900},
        {900, 600, 540},
        {200, 1080, SettingsViewModel::shortest},
        {900, 300, SettingsViewModel::shortest},
        {900, 0, 900},
    };
    for (const auto &each : cases)
        EXPECT_EQ(SettingsViewModel::openingHeight(each.wanted, each.screen), each.opening)
            << each.wanted << " on " << each.screen;
}

// The window opens tall enough for every pane, within the screen, and keeps its height; a pane taller than the room
// scrolls, and its last row can be brought into view.
TEST_F(SettingsWindowTest, ItOpensForTheTallestPane)
{
    EXPECT_EQ(window->width(), 700);
    EXPECT_EQ(window->title(), u"Settings"_s);
    EXPECT_TRUE(named(u"appearanceTiles"_s)) << "it opens on General";
    const int opening = window->height();

    qreal tallest = 0;
    for (const SettingsPane each : SettingsPane::allCases()) {
        showPane(each.rawValue());
        EXPECT_EQ(window->height(), opening) << each.rawValue().toStdString();
        const QQuickItem *scroller = named(u"paneScroller"_s);
        ASSERT_TRUE(scroller && pane());
        // What stands above the scroller plus the pane's own wish is the window height that pane
        // needs. The implicit height is used because the actual one may follow the room given, as
        // it does for the rules.
        tallest = std::max(tallest, scroller->y() + pane()->implicitHeight());
        // A scroller that can't be dragged has one of two reasons: the pane fits, or the pane
        // scrolls by itself.
        const bool fits = scroller->y() + pane()->implicitHeight() <= window->height();
        EXPECT_EQ(scroller->property("interactive").toBool(), !fits && !pane()->property("scrollsItself").toBool())
            << each.rawValue().toStdString();
    }
    // `int` cuts off the fraction of the tallest pane, so the heights may differ by one: 612.6 is
    // passed on as 612.
    EXPECT_NEAR(opening, SettingsViewModel::openingHeight(int(tallest), window->screen()->availableGeometry().height()),
                1);

    // In a window made as short as it goes, the naming pane scrolls to its last row.
    window->resize(700, SettingsViewModel::shortest);
    showPane(u"naming"_s);
    QQuickItem *scroller = named(u"paneScroller"_s);
    EXPECT_TRUE(scroller->property("interactive").toBool());
    QQuickItem *last = named(u"includeAmount"_s);
    ASSERT_TRUE(last);
    // Works out the row's place anew at each call, since scrolling moves it. The row counts as
    // shown only when it lies wholly between the scroller's top and the window's bottom.
    const auto lastShown = [&] {
        const QRectF area = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
        return area.top() >= scroller->y() && area.bottom() <= window->height();
    };
    EXPECT_FALSE(lastShown()) << "it is further down than the window reaches";
    // Dragged up by the form's margin (a control there would take the press), until the end shows.
    for (int turn = 0; turn < 20 && !scroller->property("atYEnd").toBool(); ++turn) {
        // With a scroller at 52 and 348 high, the drag goes from 390 up to 62, so one turn covers
        // nearly the whole room. The loop stops at the end of the content or after 20 turns.
        const QPoint from(8, int(scroller->y() + scroller->height()) - 10);
        const QPoint to(8, int(scroller->y()) + 10);
        QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
        // The pointer moves in ten steps because a flickable item takes over a press only once the
        // pointer has passed the drag threshold.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window.get(), from + (to - from) * step / 10);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, to);
        // The content can go on moving after the release; the next press and the check for the end
        // wait until it rests.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scroller->property("moving").toBool(); }, test::patience()));
    }
    EXPECT_TRUE(lastShown()) << scroller->property("contentY").toReal() << " of "
                             << scroller->property("contentHeight").toReal();
    EXPECT_EQ(stored.model->preferences().settings(), PellamSettings()) << "nothing changed on the way";

    window->resize(700, opening);
    // The pane is asked for through the model's navigation this time, not through the view, which
    // has to follow it.
    stored.model->navigation().showSettings(u"rules"_s);
    settle();
    ASSERT_TRUE(pane());
    EXPECT_EQ(pane()->height(), named(u"paneScroller"_s)->height()) << "the rules take the room and scroll themselves";
    EXPECT_EQ(named(u"paneScroller"_s)->property("contentY").toReal(), 0) << "a pane shows from its top";
    EXPECT_TRUE(named(u"segment-rules"_s)->property("selected").toBool());
    EXPECT_FALSE(named(u"yourRules"_s)) << "no rules, no list";

    // The About tab opens on Privacy.
    click(named(u"tab-privacy"_s));
    settle();
    EXPECT_EQ(view.paneName(), u"privacy"_s);
    EXPECT_TRUE(named(u"figures"_s));
    // Two panes share this tab: the segment changes the pane's name while the tab's name stays.
    click(named(u"segment-about"_s));
    EXPECT_EQ(view.paneName(), u"about"_s);
    EXPECT_EQ(view.tabName(), u"privacy"_s);
}

TEST_F(SettingsWindowTest, OneControlChangeIsOneWrite)
{
    store({rule(u"Rides"_s)});
    showPane(u"rules"_s);
    // Made after the rules are stored and the pane is shown, so the count starts at 0 and holds
    // only the changes below.
    QSignalSpy changed(&view, &SettingsViewModel::settingsChanged);

    // A field of the settings value written from QML: the whole record goes back through one setter.
    QQmlExpression write(qmlContext(window.get()), window.get(), u"view.settings.tagsFiles = false"_s);
    // The window is the expression's scope object, so `view` is found as the window's own
    // property, as in its QML.
    write.evaluate();
    ASSERT_FALSE(write.hasError()) << write.error().toString().toStdString();
    EXPECT_EQ(changed.size(), 1);
    EXPECT_FALSE(stored.model->preferences().settings().tagsFiles);
    QQmlExpression same(qmlContext(window.get()), window.get(), u"view.settings.tagsFiles = false"_s);
    same.evaluate();
    EXPECT_EQ(changed.size(), 2) << "written also when nothing changed";

    QQuickItem *toggle = named(u"ruleSwitch"_s);
    ASSERT_TRUE(toggle);
    click(toggle);
    EXPECT_EQ(changed.size(), 3);
    EXPECT_FALSE(rules().first().isOn);
    // The two colours are compared with each other, not with a fixed value, so the palette may
    // change without breaking this.
    EXPECT_EQ(named(u"ruleText"_s)->property("color"), named(u"ruleSummary"_s)->property("color"))
        << "a rule that is off is muted";
}

TEST_F(SettingsWindowTest, DraggingTheLastRuleToTheTopMakesItFirstAndTheTrashRemovesIt)
{
    store({rule(u"A"_s), rule(u"B"_s), rule(u"C"_s)});
    showPane(u"rules"_s);
    QSignalSpy changed(&view, &SettingsViewModel::settingsChanged);
    const QList<QQuickItem *> handles = allNamed(u"ruleHandle"_s);
    ASSERT_EQ(handles.size(), 3);
    // No row has moved yet, so the handles still come in the list's order and the last one belongs
    // to C.
    const QPoint from = centreOf(handles.last());
    // Ends 20 above the centre of the first handle, so that the row is dropped clearly before A.
    const QPoint to = centreOf(handles.first()) - QPoint(0, 20);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window.get(), from + (to - from) * step / 10);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, to);
    // The press, ten moves and the release together make a single write.
    EXPECT_EQ(changed.size(), 1);
    ASSERT_EQ(rules().size(), 3);
    // C is moved, not exchanged with A: the others keep their order, giving C, A, B, where an
    // exchange would give C, B, A.
    EXPECT_EQ(rules().at(0).text, u"C"_s);
    EXPECT_EQ(rules().at(1).text, u"A"_s);
    EXPECT_EQ(rules().at(2).text, u"B"_s);

    // The trash of the top rule, once the list has laid the moved rows out, asks nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return topmost(u"ruleText"_s)->property("text").toString() == u"C"_s; },
                                test::patience()));
    click(topmost(u"deleteRule"_s));
    EXPECT_EQ(changed.size(), 2);
    ASSERT_EQ(rules().size(), 2);
    EXPECT_EQ(rules().at(0).text, u"A"_s);
}

TEST_F(SettingsWindowTest, TheEditorStoresItsTextsOnReturnAndDone)
{
    store({rule(u"Rides"_s)});
    showPane(u"rules"_s);
    QSignalSpy changed(&view, &SettingsViewModel::settingsChanged);
    click(named(u"editRule"_s));
    QQuickItem *words = named(u"wordsField"_s);
    ASSERT_TRUE(words);
    EXPECT_EQ(named(u"editRule"_s)->property("text").toString(), u"Done"_s);
    click(words);
    // Split at the commas this gives " Uber ", an empty part, " Ola " and another empty part.
    // Trimmed and with the empty ones dropped, `Uber` and `Ola` are stored.
    type(u" Uber ,, Ola ,"_s);
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(rules().first().words, QStringList({u"Uber"_s, u"Ola"_s}));
    EXPECT_EQ(words->property("text").toString(), u" Uber ,, Ola ,"_s) << "the typed text stays";
    click(named(u"editRule"_s));
    EXPECT_EQ(changed.size(), 1) << "Done on a stored rule writes nothing new";
    EXPECT_FALSE(named(u"wordsField"_s));

    // Keeping the name hides the folder.
    view.setRuleAction(rules().first().id.toString(), u"keepName"_s);
    // The editor was closed by Done, so it is opened again to show the fields that belong to the
    // new action.
    click(named(u"editRule"_s));
    EXPECT_FALSE(named(u"folderField"_s));
    EXPECT_EQ(named(u"ruleSummary"_s)->property("text").toString(), u"Receipts mentioning \u201CUber\u201D or "
                                                                    u"\u201COla\u201D keep their names."_s);
}

TEST_F(SettingsWindowTest, ASentenceTheReaderCantUseShowsTheProblemAndKeepsTheDraft)
{
    showPane(u"rules"_s);
    // The pane's model is an object and not an item, so it is found by its name among the pane's
    // children, not with `named`.
    auto *model = pane()->findChild<RulesPaneModel *>(u"rulesPaneModel"_s);
    ASSERT_TRUE(model);
    QQuickItem *field = named(u"newRuleField"_s);
    click(field);
    EXPECT_FALSE(named(u"addRuleButton"_s)->isEnabled());
    type(u"blue sky thinking"_s);
    EXPECT_TRUE(named(u"addRuleButton"_s)->isEnabled());
    QSignalSpy read(model, &RulesPaneModel::readingChanged);
    QTest::keyClick(window.get(), Qt::Key_Return);
    // The sentence is read in the background. The state is tested before each wait, so a reading
    // that has already ended isn't waited for.
    while (model->reading())
        ASSERT_TRUE(read.wait(test::patience()));
    const QQuickItem *problem = named(u"ruleProblem"_s);
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->property("text").toString().startsWith(u"Quillory couldn't turn that into a rule."_s));
    EXPECT_EQ(field->property("text").toString(), u"blue sky thinking"_s);
    EXPECT_TRUE(rules().isEmpty());

    // Reworded, it reads: the rule shows in the list and the field empties.
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    type(u"Put tax documents in Finance/Tax"_s);
    // The button is used here where Return was used above, so both ways of handing in a sentence
    // are tried.
    click(named(u"addRuleButton"_s));
    while (model->reading())
        ASSERT_TRUE(read.wait(test::patience()));
    EXPECT_FALSE(named(u"ruleProblem"_s));
    EXPECT_EQ(field->property("text").toString(), QString());
    // The list counts its new row when it next lays out.
    ASSERT_TRUE(QTest::qWaitFor([this] { return named(u"yourRules"_s) != nullptr; }, test::patience()));
    EXPECT_EQ(named(u"ruleSummary"_s)->property("text").toString(), u"Tax documents go to Finance/Tax."_s);
}
