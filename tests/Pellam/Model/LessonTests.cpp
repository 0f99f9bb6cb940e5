// The lesson through a real model over a test profile: the steps offered, starting, resuming after a restart, moving
// with the pages it shows, and the practice folder made, watched and removed.
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/LanguageModelStatus.h"
#include "Model/Lesson.h"
#include "Model/Navigation.h"
#include "Model/PracticeFiles.h"
#include "Model/Preferences.h"
#include "Model/UserMessage.h"
#include "Model/WatchedFolders.h"

#include "Platform/UserDefaults.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A model over a test profile of its own whose language model reads `status`; `again()` is the next start of the
// application on the same profile.
struct Desk
{
    Desk() { again(); }
    void again()
    {
        model.reset();
        AppModel::Services services = AppModel::Services::test(home.path());
        services.modelStatus = [this] { return status; };
        model = std::make_unique<AppModel>(std::move(services));
    }

    Lesson &lesson() const { return model->lesson(); }
    UserDefaults &defaults() const { return *model->profile().defaults; }
    FileUrl practice() const { return PracticeFiles::folder(model->profile()); }
    FileUrl madeFolder(const QString &name) const
    {
        QDir().mkpath(home.filePath(name));
        return FileUrl::fromPath(home.filePath(name));
    }
    void waitForStep(TourStop stop) const
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return lesson().tour() == stop; }, test::patience()));
    }

    test::TempFolder home;
    ModelStatus status = ModelStatus::notEnabled;
    std::unique_ptr<AppModel> model;
};

} // namespace

TEST(TourStops, TheStepsOfferedAndTheirTexts)
{
    const struct
    {
        bool useModel;
        ModelStatus status;
        bool intelligence;
    } cases[] = {
        {true, ModelStatus::notEnabled, true},   {true, ModelStatus::preparing, true},
        {true, ModelStatus::ready, false},       {true, ModelStatus::notSupported, false},
        {true, ModelStatus::unavailable, false}, {false, ModelStatus::notEnabled, false},
    };
    for (const auto &each : cases) {
        const QList<TourStop> stops = TourStops::offered(each.useModel, each.status);
        QList<TourStop> expected = TourStops::all();
        if (!each.intelligence)
            expected.removeOne(TourStop::intelligence);
        EXPECT_EQ(stops, expected) << each.useModel << " " << int(each.status);
        EXPECT_EQ(stops.size(), each.intelligence ? 11 : 10);
    }
    ASSERT_EQ(TourStops::all().size(), 11);
    for (const TourStop stop : TourStops::all()) {
        EXPECT_FALSE(TourStops::title(stop).isEmpty());
        EXPECT_FALSE(TourStops::text(stop).isEmpty());
        const bool buttonsOnly = stop == TourStop::start || stop == TourStop::insights || stop == TourStop::finish;
        EXPECT_EQ(TourStops::task(stop).has_value(), !buttonsOnly) << int(stop);
    }
    EXPECT_EQ(TourStops::title(TourStop::intelligence), u"Smarter names with the local language model"_s);
    EXPECT_EQ(TourStops::task(TourStop::sort), u"Press Sort"_s);
    EXPECT_EQ(TourStops::text(TourStop::finish),
              u"This lesson is under Help \u203a Take the Tour whenever you want it again."_s);
}

// From the first step whatever the state, with the window asked for; the step's change carries "settle".
TEST(Lesson, StartingGoesToTheFirstStep)
{
    Desk desk;
    Lesson &lesson = desk.lesson();
    QString spring;
    QObject::connect(&lesson, &Lesson::tourChanged, [&] { spring = desk.model->changeSpring(); });
    lesson.startTour();
    EXPECT_EQ(lesson.tour(), TourStop::start);
    EXPECT_EQ(lesson.tourStops().size(), 11) << "the model is merely off";
    EXPECT_EQ(spring, u"settle"_s);
    EXPECT_EQ(desk.model->navigation().windowRequests(), 1);
    EXPECT_FALSE(desk.defaults().object(u"tourAt"_s).isValid()) << "the start stores nothing";

    lesson.moveTour(3);
    EXPECT_EQ(lesson.tour(), TourStop::sort);
    desk.status = ModelStatus::ready;
    lesson.startTour();
    EXPECT_EQ(lesson.tour(), TourStop::start) << "back to the first step";
    EXPECT_EQ(lesson.tourStops().size(), 10) << "the model is ready now";
    lesson.endTour();
    lesson.startTour();
    EXPECT_EQ(lesson.tour(), TourStop::start) << "also once seen";
}

// One step past either end ends the lesson; every move closes the open card.
TEST(Lesson, MovingPastEitherEndEndsIt)
{
    Desk desk;
    Lesson &lesson = desk.lesson();
    for (const int by : {-1, 1}) {
        SCOPED_TRACE(by);
        desk.defaults().remove(u"tourSeen"_s);
        lesson.startTour();
        if (by > 0)
            lesson.moveTour(int(lesson.tourStops().size()) - 1);
        desk.model->folderPages().setOpenGroup(u"Finance"_s);
        lesson.moveTour(by);
        EXPECT_EQ(lesson.tour(), std::nullopt);
        EXPECT_EQ(desk.defaults().boolean(u"tourSeen"_s), true);
        EXPECT_FALSE(desk.defaults().object(u"tourAt"_s).isValid());
    }
    lesson.moveTour(1);
    EXPECT_EQ(lesson.tour(), std::nullopt) << "no lesson runs";

    lesson.startTour();
    for (int step = 1; step < lesson.tourStops().size(); ++step) {
        desk.model->folderPages().setOpenGroup(u"Finance"_s);
        lesson.moveTour(1);
        EXPECT_EQ(desk.model->folderPages().openGroup(), std::nullopt) << step;
        EXPECT_EQ(desk.defaults().number(u"tourAt"_s), double(int(lesson.tourStops()[step])));
    }
}

// Each step shows its page: a watched folder's for the folder steps (the practice folder first), the insights for
// theirs, and the practice folder's again at the end.
TEST(Lesson, EachStepShowsItsPage)
{
    Desk desk;
    Lesson &lesson = desk.lesson();
    Navigation &navigation = desk.model->navigation();
    const FileUrl inbox = desk.madeFolder(u"Inbox"_s);
    const FileUrl scans = desk.madeFolder(u"Scans"_s);
    desk.model->watchedFolders().setFolders({inbox, scans});
    const SidebarItem insights = SidebarItem::page(SidebarItem::Page::insights);

    lesson.startTour();
    navigation.setSelection(insights);
    lesson.moveTour(2); // card
    EXPECT_EQ(navigation.selection(), SidebarItem::folderPage(inbox)) << "no practice folder: the first";
    navigation.setSelection(SidebarItem::folderPage(scans));
    lesson.moveTour(1); // sort
    EXPECT_EQ(navigation.selection(), SidebarItem::folderPage(scans)) << "a watched folder's page stays";
    lesson.moveTour(2); // search
    EXPECT_EQ(navigation.selection(), SidebarItem::folderPage(scans));
    lesson.moveTour(2); // insights
    EXPECT_EQ(navigation.selection(), insights);

    QDir().mkpath(desk.practice().path());
    desk.model->watchedFolders().setFolders({inbox, scans, desk.practice()});
    lesson.moveTour(-5); // card
    EXPECT_EQ(navigation.selection(), SidebarItem::folderPage(desk.practice()));
    navigation.setSelection(SidebarItem::folderPage(scans));
    lesson.moveTour(int(lesson.tourStops().size())); // past the end: ended, page kept
    EXPECT_EQ(navigation.selection(), SidebarItem::folderPage(scans));
    lesson.startTour();
    lesson.moveTour(int(lesson.tourStops().size()) - 1); // finish
    EXPECT_EQ(lesson.tour(), TourStop::finish);
    EXPECT_EQ(navigation.selection(), SidebarItem::folderPage(desk.practice()));
}

// The next start brings the lesson back on the stored step, or the next one offered; anything but a stored whole
// number from 1 to 10 (or a lesson seen, running, or nothing to show) brings nothing back.
TEST(Lesson, ResumingAfterARestart)
{
    Desk desk;
    const FileUrl inbox = desk.madeFolder(u"Inbox"_s);
    desk.model->watchedFolders().setFolders({inbox});
    desk.defaults().set(u"tourAt"_s, 8);
    desk.status = ModelStatus::ready;
    desk.again();
    desk.lesson().resumeTour();
    EXPECT_EQ(desk.lesson().tour(), TourStop::finder) << "the model's step is gone";
    EXPECT_EQ(desk.defaults().number(u"tourAt"_s), 9.0);
    EXPECT_EQ(desk.lesson().tourStops().size(), 10);

    const struct
    {
        const char *what;
        QVariant stored;
        QList<FileUrl> folders;
        std::optional<TourStop> resumed;
    } cases[] = {
        {"the model's step offered", 8, {inbox}, TourStop::intelligence},
        {"the first step", 0, {inbox}, std::nullopt},
        {"past the last", 11, {inbox}, std::nullopt},
        {"the last", 10, {inbox}, TourStop::finish},
        {"a fraction", 4.5, {inbox}, std::nullopt},
        {"text", u"4"_s, {inbox}, std::nullopt},
        {"nothing stored", QVariant(), {inbox}, std::nullopt},
        {"no folder to show", 4, {}, std::nullopt},
    };
    desk.status = ModelStatus::notEnabled;
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        desk.model->watchedFolders().setFolders(each.folders);
        if (each.stored.isValid())
            desk.defaults().set(u"tourAt"_s, each.stored);
        else
            desk.defaults().remove(u"tourAt"_s);
        desk.again();
        desk.lesson().resumeTour();
        EXPECT_EQ(desk.lesson().tour(), each.resumed);
    }
    EXPECT_EQ(desk.defaults().number(u"tourAt"_s), 4.0) << "kept for a later start";

    desk.model->watchedFolders().setFolders({inbox});
    desk.lesson().resumeTour();
    desk.lesson().moveTour(1);
    EXPECT_EQ(desk.lesson().tour(), TourStop::search);
    desk.lesson().resumeTour();
    EXPECT_EQ(desk.lesson().tour(), TourStop::search) << "nothing while a lesson runs";
    desk.defaults().set(u"tourSeen"_s, true);
    desk.again();
    desk.lesson().resumeTour();
    EXPECT_EQ(desk.lesson().tour(), std::nullopt) << "seen";
}

// "Make Practice Files": the folder made, watched last, shown and read, and the lesson one step on; again without a
// second entry in the folders.
TEST(Lesson, PractisingMakesTheFolderAndMovesOn)
{
    Desk desk;
    Lesson &lesson = desk.lesson();
    const FileUrl inbox = desk.madeFolder(u"Inbox"_s);
    desk.model->watchedFolders().setFolders({inbox});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        lesson.startTour();
        QList<FileUrl> scanned;
        const QMetaObject::Connection watch = QObject::connect(&desk.model->folderPages(), &FolderPages::scanStarting,
                                                               [&](const FileUrl &folder, bool onlyNew) {
                                                                   if (!onlyNew)
                                                                       scanned.append(folder);
                                                               });
        lesson.practiseInTour();
        EXPECT_TRUE(lesson.tourBusy());
        EXPECT_EQ(lesson.tour(), TourStop::start);
        desk.waitForStep(TourStop::pond);
        EXPECT_FALSE(lesson.tourBusy());
        EXPECT_TRUE(QFile::exists(desk.practice().appending(u"invoice (3).pdf"_s).path()));
        EXPECT_EQ(desk.model->watchedFolders().folders(), (QList<FileUrl>{inbox, desk.practice()}));
        EXPECT_EQ(desk.model->navigation().selection(), SidebarItem::folderPage(desk.practice()));
        EXPECT_TRUE(scanned.contains(desk.practice())) << "read in full";
        QObject::disconnect(watch);
        EXPECT_EQ(desk.model->userMessage().message(), std::nullopt);
    }
}

// A folder of that name the user made stays untouched, and says so; the lesson goes on all the same.
TEST(Lesson, AFolderInTheWayIsToldAndTheLessonGoesOn)
{
    Desk desk;
    Lesson &lesson = desk.lesson();
    const QString mine =
        desk.home.write(desk.practice().path().mid(desk.home.path().size() + 1) + u"/mine.txt"_s, "mine");
    lesson.startTour();
    lesson.practiseInTour();
    desk.waitForStep(TourStop::pond);
    EXPECT_EQ(desk.model->userMessage().message(),
              u"There's already a folder called \u201cQuillory Practice\u201d in your home folder that Quillory "
              u"didn't make. Rename or move it, then try again."_s);
    EXPECT_TRUE(desk.model->watchedFolders().folders().isEmpty());
    EXPECT_TRUE(QFile::exists(mine));

    desk.model->watchedFolders().setFolders({desk.practice()});
    lesson.endPractice();
    EXPECT_TRUE(desk.model->watchedFolders().folders().isEmpty()) << "no longer watched";
    EXPECT_TRUE(QFile::exists(mine)) << "without the marker it stays on disk";
}

// Any other failure says what the system said: here, files larger than the process may write, which holds for every
// user.
TEST(Lesson, AnotherFailureGivesTheSystemsReason)
{
    Desk desk;
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    desk.lesson().startTour();
    desk.lesson().practiseInTour();
    desk.waitForStep(TourStop::pond);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, ignored);
    const QString message = desk.model->userMessage().text();
    EXPECT_TRUE(message.startsWith(u"Quillory couldn\u2019t make the practice folder: "_s)) << message.toStdString();
    EXPECT_TRUE(message.contains(u"large"_s, Qt::CaseInsensitive)) << message.toStdString();
    EXPECT_TRUE(desk.model->watchedFolders().folders().isEmpty());
}

// Ending the practice stops watching the folder and, with its marker, removes it (deleted in a test profile).
TEST(Lesson, EndingThePracticeRemovesOnlyAMarkedFolder)
{
    Desk desk;
    desk.lesson().startTour();
    desk.lesson().practiseInTour();
    desk.waitForStep(TourStop::pond);
    ASSERT_TRUE(desk.model->watchedFolders().folders().contains(desk.practice()));
    desk.lesson().endPractice();
    EXPECT_FALSE(desk.model->watchedFolders().folders().contains(desk.practice()));
    EXPECT_FALSE(QFile::exists(desk.practice().path()));
}
