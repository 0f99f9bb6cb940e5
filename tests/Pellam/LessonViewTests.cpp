// The lesson on screen: the card's wording and buttons per step, which marks glow, and the overlay over a test model
// drawn by the real Qt Quick offscreen: nothing without a lesson, the first card in the middle over a dimmed window,
// the others at the bottom, ticking and moving on in virtual time, and the buttons' work.
#include "FakeClock.h"
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/Lesson.h"
#include "Model/Navigation.h"
#include "Model/PracticeFiles.h"
#include "Model/WatchedFolders.h"
#include "Screens/Lesson/TourCardContent.h"
#include "Screens/Lesson/TourOverlayModel.h"
#include "Shell/ScreenParts.h"

#include "Platform/UserDefaults.h"

#include "SharedQuickEngine.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// A statically linked QML plugin has to be named in the program that uses it; otherwise the Pellam
// imports in the markup below aren't found.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// "label" for a plain button, "[label]" for a prominent one, "[label]*" for the one Return presses, "(label)" for a
// disabled one.
QStringList shown(const QList<TourButton> &buttons)
{
    QStringList labels;
    for (const TourButton &button : buttons) {
        // The marks are put on from the inside out: brackets, then the star, then the parentheses.
        // A prominent default button that is disabled therefore reads "([Make Practice Files]*)".
        QString label = button.prominent ? u'[' + button.label + u']' : button.label;
        if (button.isDefault)
            label += u'*';
        labels.append(button.enabled ? label : u'(' + label + u')');
    }
    return labels;
}

} // namespace

TEST(TourCard, ButtonsPerStep)
{
    const QList<TourStop> all = TourStops::all();
    struct Case
    {
        const char *name;
        TourCardFacts facts;
        QStringList leading;
        QStringList trailing;
    };
    // Facts left out keep their defaults. "Use My Folders" needs a watched folder, and "Make
    // Practice Files" is disabled while busy but stays prominent and the default. In the steps
    // between, "Skip" becomes a prominent "Next" once the task is done, or at once where there is
    // none. "Next" has no star, so of these cards only the first and the last answer Return.
    const QList<Case> cases = {
        {"start without folders",
         {.stop = TourStop::start, .stops = all},
         {u"Not Now"_s},
         {u"(Use My Folders)"_s, u"[Make Practice Files]*"_s}},
        {"start while the files are made",
         {.stop = TourStop::start, .stops = all, .foldersWatched = true, .busy = true},
         {u"Not Now"_s},
         {u"Use My Folders"_s, u"([Make Practice Files]*)"_s}},
        {"a step with a task", {.stop = TourStop::sort, .stops = all}, {u"Back"_s}, {u"Skip"_s}},
        {"its task done", {.stop = TourStop::sort, .done = true, .stops = all}, {u"Back"_s}, {u"[Next]"_s}},
        {"a step without a task", {.stop = TourStop::insights, .stops = all}, {u"Back"_s}, {u"[Next]"_s}},
        {"the file manager", {.stop = TourStop::finder, .stops = all}, {u"Back"_s}, {u"Turn On\u2026"_s, u"Skip"_s}},
        {"the file manager on", {.stop = TourStop::finder, .done = true, .stops = all}, {u"Back"_s}, {u"[Next]"_s}},
        {"the language model off",
         {.stop = TourStop::intelligence, .stops = all, .modelStatus = ModelStatus::notEnabled},
         {u"Back"_s},
         {u"Turn On\u2026"_s, u"Skip"_s}},
        {"the language model downloading",
         {.stop = TourStop::intelligence, .stops = all, .modelStatus = ModelStatus::preparing},
         {u"Back"_s},
         {u"Skip"_s}},
        {"finish with the practice folder",
         {.stop = TourStop::finish, .stops = all, .foldersWatched = true, .practiceWatched = true},
         {u"Remove Practice Folder"_s},
         {u"[Keep It and Finish]*"_s}},
        {"finish without it", {.stop = TourStop::finish, .stops = all, .foldersWatched = true}, {}, {u"[Finish]*"_s}},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        const TourCardContent card = TourCardContent::of(each.facts);
        EXPECT_EQ(shown(card.leading), each.leading);
        EXPECT_EQ(shown(card.trailing), each.trailing);
    }
}

TEST(TourCard, CounterTitleTextAndHelp)
{
    // All eleven stops without the language model's, which leaves the ten that the counters below
    // expect.
    QList<TourStop> ten = TourStops::all();
    ten.removeOne(TourStop::intelligence);

    const TourCardContent first = TourCardContent::of({.stop = TourStop::start, .stops = ten});
    EXPECT_EQ(first.counter, u"Lesson \u00b7 1 of 10"_s);
    EXPECT_EQ(first.title, u"A one-minute lesson"_s);
    EXPECT_TRUE(first.largeTitle);
    EXPECT_FALSE(first.endsLesson);
    EXPECT_FALSE(first.task);

    const TourCardContent last = TourCardContent::of({.stop = TourStop::finish, .stops = TourStops::all()});
    EXPECT_EQ(last.counter, u"Lesson \u00b7 11 of 11"_s);
    EXPECT_TRUE(last.largeTitle);
    // A step not in the lesson counts by its own number.
    EXPECT_EQ(TourCardContent::of({.stop = TourStop::intelligence, .stops = ten}).counter, u"Lesson \u00b7 9 of 10"_s);

    // With Auto-sort off the card shows the step's standard text and asks for it to be turned on.
    // With it already on, text and task both change, since there is nothing left to turn on but
    // something to watch. A finished step says "Done" in place of its task.
    const TourCardContent off = TourCardContent::of({.stop = TourStop::autoSort, .stops = ten});
    EXPECT_EQ(off.text, TourStops::text(TourStop::autoSort));
    EXPECT_EQ(off.task, u"Turn on Auto-sort"_s);
    EXPECT_TRUE(off.endsLesson);
    EXPECT_FALSE(off.largeTitle);
    const TourCardContent on = TourCardContent::of({.stop = TourStop::autoSort, .stops = ten, .automatic = true});
    EXPECT_EQ(on.text, u"It's on, as you chose: new downloads and screenshots are sorted as they arrive, even with the "
                       u"window closed. Watch: a new receipt is landing in the practice folder."_s);
    EXPECT_EQ(on.task, u"Watch the receipt being sorted"_s);
    EXPECT_EQ(TourCardContent::of({.stop = TourStop::autoSort, .done = true, .stops = ten}).task, u"Done"_s);

    // The three instructions are only of use until the task is done, after which the list is
    // empty.
    const TourCardContent finder = TourCardContent::of({.stop = TourStop::finder, .stops = ten});
    EXPECT_EQ(finder.steps.size(), 3);
    EXPECT_TRUE(TourCardContent::of({.stop = TourStop::finder, .done = true, .stops = ten}).steps.isEmpty());

    // The instructions and the downloading note take turns: notEnabled gives three steps and no
    // note, preparing gives the note and no steps, and ready with the step done gives neither. The
    // stops are left out because no counter is checked here.
    const TourCardContent steps =
        TourCardContent::of({.stop = TourStop::intelligence, .modelStatus = ModelStatus::notEnabled});
    EXPECT_EQ(steps.steps.size(), 3);
    EXPECT_TRUE(steps.downloading.isEmpty());
    const TourCardContent downloading =
        TourCardContent::of({.stop = TourStop::intelligence, .modelStatus = ModelStatus::preparing});
    EXPECT_TRUE(downloading.steps.isEmpty());
    EXPECT_EQ(downloading.downloading,
              u"It\u2019s on, and its model is downloading. This step ticks itself once it\u2019s ready."_s);
    const TourCardContent ready =
        TourCardContent::of({.stop = TourStop::intelligence, .done = true, .modelStatus = ModelStatus::ready});
    EXPECT_TRUE(ready.steps.isEmpty());
    EXPECT_TRUE(ready.downloading.isEmpty());
}

TEST(TourMarks, TheStepShownGlowsUnlessACardIsOpen)
{
    // The second argument tells whether a card is open: with true even a step that has a mark
    // gives an empty name, just as no step at all does.
    EXPECT_EQ(TourStops::litMark(TourStop::sort, false), u"sort"_s);
    EXPECT_EQ(TourStops::litMark(TourStop::autoSort, false), u"autoSort"_s);
    EXPECT_EQ(TourStops::litMark(TourStop::sort, true), QString());
    EXPECT_EQ(TourStops::litMark(std::nullopt, false), QString());
}

namespace {

// A test model on the fake clock, its lesson overlay's model, and the overlay in a window of 1000 × 700 over the
// paper, animations off.
class TourOverlayView : public testing::Test
{
protected:
    TourOverlayView()
    {
        auto services = AppModel::Services::test(home.filePath(u"profile"_s));
        // Pauses run on the fake clock, so the delay before the lesson moves on passes when a test
        // ticks and not in real time.
        services.pause = clock.pause();
        services.watchesAtStart = false;
        model = std::make_unique<AppModel>(std::move(services));
        // The overlay gets the parts the screens use, except for the arrival: this one notes the
        // folder and finishes at once, so a test can tell whether a new file was asked for without
        // one being made.
        TourOverlayModel::Parts parts = ScreenParts::tourOverlay(*model);
        parts.arrival = [this](FileUrl folder) -> QCoro::Task<> {
            arrivals.append(folder);
            co_return;
        };
        overlay = std::make_unique<TourOverlayModel>(std::move(parts));
    }
    ~TourOverlayView() override
    {
        // The view goes before the overlay its bindings read, and the overlay before the model its
        // parts were built from. The remaining members follow in reverse order of declaration, so
        // the model is gone before the clock and the temporary folder.
        root.reset();
        window.reset();
        overlay.reset();
    }
    // The engine is shared by the tests of this suite and released once after the last of them,
    // when each fixture has already destroyed its items.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    void show()
    {
        // The component is needed only to create the item and may go at the end of show(); the
        // item lives on in `root`.
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData(
            "import QtQuick\nimport Pellam.Look\nimport Pellam.Screens.Lesson\n"
            "Item { id: frame; required property QtObject overlay; EnvironmentValues.animationsOff: true\n"
            "StudioCanvas { anchors.fill: parent }\n"
            "TourOverlay { anchors.fill: parent; overlay: frame.overlay } }",
            QUrl(u"qrc:/tour-overlay-test.qml"_s));
        // `overlay` is a required property, so it has to be given at creation; set afterwards it
        // would be too late and creation would fail. A failure leaves `root` null, and the
        // assertion then prints the QML errors.
        root.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"overlay"_s, QVariant::fromValue<QObject *>(overlay.get())}})));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        window = std::make_unique<QQuickWindow>();
        // This sets only the visual parent. Ownership stays with `root`, which is why the
        // destructor resets it before the window.
        root->setParentItem(window->contentItem());
        window->resize(1000, 700);
        root->setSize(window->size());
        window->show();
        // Key presses need an active window, and the last test presses Return.
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
    }
    // Returns null when no shown item has the name, so the tests also use it to ask whether
    // something is on screen.
    QQuickItem *item(const QString &name) const { return test::firstShownNamed(window->contentItem(), name); }
    QString text(const QString &name) const
    {
        const QQuickItem *found = item(name);
        // A missing item gives an empty text, so a wait can poll this while cards are being
        // exchanged.
        return found ? found->property("text").toString() : QString();
    }
    // Clicks the card's button of `action` with the mouse.
    void click(const QString &action)
    {
        QQuickItem *button = item(u"tourButton-"_s + action);
        ASSERT_TRUE(button) << action.toStdString();
        // Scene coordinates are those of the window's content, which is what mouseClick expects;
        // the button's own coordinates would hit the wrong spot.
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }
    // True once the outgoing card is no longer shown. Waits include it so that names are looked up
    // and buttons clicked only after one card has replaced the other.
    bool settled() const { return !item(u"tourCardLeaving"_s); }
    FileUrl folder(const QString &name)
    {
        const QString path = home.filePath(name);
        QDir().mkpath(path);
        return FileUrl::fromPath(path);
    }

    test::TempFolder home;
    test::FakeClock clock;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<TourOverlayModel> overlay;
    QList<FileUrl> arrivals;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;
};

} // namespace

// No lesson: nothing drawn. The first card sits in the middle over the dimmed window; "Not Now" ends the lesson for
// good and takes the card away.
TEST_F(TourOverlayView, TheFirstCardInTheMiddleAndNotNow)
{
    show();
    EXPECT_FALSE(item(u"tourCard"_s));
    EXPECT_FALSE(item(u"tourBackdrop"_s));

    model->lesson().startTour();
    // The model changes at once but the view follows through the event loop, so what is drawn is
    // waited for while the model's own state can be checked directly.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(u"tourCard"_s) && item(u"tourBackdrop"_s); }, test::patience()));
    QQuickItem *card = item(u"tourCard"_s);
    EXPECT_EQ(card->width(), 540);
    // The middle of a window 700 high is 350; a pixel of tolerance allows for rounding of the
    // card's height.
    EXPECT_NEAR(card->y() + card->height() / 2, 350, 1);
    EXPECT_EQ(text(u"tourTitle"_s), u"A one-minute lesson"_s);
    EXPECT_EQ(item(u"tourCounter"_s)->property("label").toString(), u"Lesson \u00b7 1 of 10"_s);
    EXPECT_FALSE(item(u"endLesson"_s));
    EXPECT_FALSE(item(u"tourButton-useMyFolders"_s)->isEnabled()) << "no folder is watched";
    test::drawInBothLooks(*window, *test::environmentOf(root.get()), u"lesson-overlay-start"_s);

    click(u"notNow"_s);
    // The lesson is over as soon as the click returns, and the stored "tourSeen" is what makes
    // that last beyond this model. Only the card's leaving takes time.
    EXPECT_FALSE(model->lesson().tour());
    EXPECT_EQ(model->profile().defaults->boolean(u"tourSeen"_s), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item(u"tourCard"_s) && settled(); }, test::patience()));
    EXPECT_FALSE(item(u"tourBackdrop"_s));
}

// With the user's own folder: the pond card at the bottom, the window around it usable; the page's read ticks the
// step and the lesson moves on 2.2 seconds later; "Back" and "End Lesson" move and end it.
TEST_F(TourOverlayView, TheBottomCardTicksAndMovesOn)
{
    const FileUrl downloads = folder(u"Downloads"_s);
    // The folder is set before the lesson starts because "Use My Folders" is disabled while none
    // is watched.
    model->watchedFolders().setFolders({downloads});
    show();
    model->lesson().startTour();
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(u"tourButton-useMyFolders"_s); }, test::patience()));
    click(u"useMyFolders"_s);
    ASSERT_EQ(model->lesson().tour(), TourStop::pond);
    EXPECT_EQ(model->navigation().selection(), SidebarItem::folderPage(downloads));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled() && text(u"tourTitle"_s) == u"Files land in the pond"_s; },
                                test::patience()));
    QQuickItem *card = item(u"tourCard"_s);
    EXPECT_EQ(card->width(), 440);
    // The card's lower edge is expected 20 above the bottom of the window, at 680.
    EXPECT_NEAR(card->y() + card->height(), 700 - 20, 1);
    EXPECT_FALSE(item(u"tourBackdrop"_s));
    EXPECT_TRUE(item(u"endLesson"_s));
    // The button keeps its name whether it says "Skip" or "Next", so its text is what shows that
    // the step was ticked.
    EXPECT_EQ(item(u"tourButton-next"_s)->property("text").toString(), u"Skip"_s);

    // The page reads its files: ticked, then on to the card step.
    FolderState read;
    // A single proposal in the folder's state is enough to stand for a page that has read its
    // files.
    read.proposals.append(Proposal(downloads.appending(u"scan.pdf"_s), u"Lease.pdf"_s, std::nullopt,
                                   FileCategory::contract, QString(), Proposal::Source::basicRules, std::nullopt));
    // Earlier waits are forgotten, so the 2200 milliseconds found below can only have been asked
    // for after the step was ticked.
    clock.waits.clear();
    model->folderPages().storeState(downloads, read);
    EXPECT_EQ(overlay->done(), TourStop::pond);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return item(u"tourButton-next"_s)->property("text") == u"Next"_s; }, test::patience()));
    EXPECT_TRUE(clock.waits.contains(2200));
    // Ends the pause in virtual time; the lesson has moved on by the time tick() returns, and only
    // the card has to be waited for.
    clock.tick();
    EXPECT_EQ(model->lesson().tour(), TourStop::card);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return settled() && text(u"tourTitle"_s) == u"See what changes"_s; }, test::patience()));
    test::drawInBothLooks(*window, *test::environmentOf(root.get()), u"lesson-overlay-card-step"_s);

    click(u"back"_s);
    EXPECT_EQ(model->lesson().tour(), TourStop::pond);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled() && item(u"endLesson"_s); }, test::patience()));
    // This item isn't named "tourButton-…", so click() can't find it and the same steps are done
    // by hand.
    QQuickItem *end = item(u"endLesson"_s);
    const QPointF centre = end->mapToScene(QPointF(end->width() / 2, end->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    EXPECT_FALSE(model->lesson().tour());
    // The lesson ended before the Auto-sort step, so no new file may have been asked for.
    EXPECT_TRUE(arrivals.isEmpty());
}

// The last card: keeping the practice folder (Return) ends the lesson; removing it stops watching it and deletes it
// first.
TEST_F(TourOverlayView, TheLastCardKeepsOrRemovesThePracticeFolder)
{
    const FileUrl practice = PracticeFiles::folder(model->profile());
    const FileUrl downloads = folder(u"Downloads"_s);
    QDir().mkpath(practice.path());
    // The test makes the folder and its marker file itself instead of going through "Make Practice
    // Files".
    QFile marker(practice.path() + u'/' + QString::fromLatin1(PracticeFiles::marker));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    show();
    // Keeping comes first because removing deletes the folder, which is made only once, before the
    // loop.
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "remove" : "keep");
        model->watchedFolders().setFolders({downloads, practice});
        model->lesson().startTour();
        // From the first stop, a move by the number of stops less one reaches the last; with ten
        // stops that is 9.
        model->lesson().moveTour(int(model->lesson().tourStops().size()) - 1);
        ASSERT_EQ(model->lesson().tour(), TourStop::finish);
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled() && item(u"tourButton-finish"_s); }, test::patience()));
        EXPECT_EQ(item(u"tourButton-finish"_s)->property("text").toString(), u"Keep It and Finish"_s);
        // Drawn in one round only, as both rounds show the same card under the same picture name.
        if (!remove)
            test::drawInBothLooks(*window, *test::environmentOf(root.get()), u"lesson-overlay-finish"_s);
        // Return answers for "Keep It and Finish".
        if (remove)
            click(u"removePractice"_s);
        else
            QTest::keyClick(window.get(), Qt::Key_Return);
        EXPECT_FALSE(model->lesson().tour());
        // Checked without waiting: the folder is unwatched and deleted by the time the click has
        // been handled, while keeping leaves both as they were.
        EXPECT_EQ(model->watchedFolders().folders().contains(practice), !remove);
        EXPECT_EQ(QDir(practice.path()).exists(), !remove);
    }
}
