/*
 * Checks where a profile keeps its settings, history and search index, how launch arguments reach
 * the model, and how carrySettingsOver brings settings from a former file into the current one.
 * The tests that need a profile from the environment set a variable, make the profile or services,
 * and unset it at once, because the variable belongs to the whole process. The carry-over tests
 * write the former file through a UserDefaults in its own block and then pass just its path. What
 * they compare afterwards is the current store, where a marker key decides whether a later call
 * still copies.
 */
#include "Model/AppModel.h"
#include "Model/Profile.h"
#include "Model/WatchedFolders.h"

#include "History/HistoryStore.h"
#include "Platform/UserDefaults.h"

#include "Support/TempFolder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

TEST(Profile, TheTestProfileKeepsEveryFileInItsFolder)
{
    const test::TempFolder folder;
    const Profile profile = Profile::test(folder.path());
    EXPECT_TRUE(profile.isTest);
    EXPECT_EQ(profile.defaults->file(), folder.filePath(u"Quillory.conf"_s));
    EXPECT_EQ(profile.history->fileUrl().path(), folder.filePath(u"history.json"_s));
    EXPECT_EQ(profile.searchIndex.path(), folder.filePath(u"search-index.sqlite"_s));
    EXPECT_EQ(profile.supportFolder().path(), folder.path());
}

TEST(Profile, TheEnvironmentChoosesATestProfile)
{
    const test::TempFolder folder;
    // The variable has to be set while standard() runs. Left set, it would turn the second
    // standard() below into a test profile too.
    qputenv("QUILLORY_TEST_PROFILE", folder.path().toUtf8());
    const Profile profile = Profile::standard();
    qunsetenv("QUILLORY_TEST_PROFILE");
    EXPECT_TRUE(profile.isTest);
    EXPECT_EQ(profile.supportFolder().path(), folder.path());

    const Profile normal = Profile::standard();
    EXPECT_FALSE(normal.isTest);
    EXPECT_TRUE(normal.defaults->file().endsWith(u"/Pellam/Quillory.conf"_s));
    EXPECT_TRUE(normal.history->fileUrl().path().endsWith(u"/Pellam/history.json"_s));
}

// A program run in a test profile reads its launch arguments and watches the kernel's memory pressure. ctest runs
// this once more as ProfileArgumentsTests, with "-folders /nowhere/Inbox".
TEST(ProfileArguments, ATestProfileRunReadsItsArgumentsAndTheKernelsPressure)
{
    const test::TempFolder folder;
    qputenv("QUILLORY_TEST_PROFILE", folder.path().toUtf8());
    AppModel::Services services = AppModel::Services::standard();
    qunsetenv("QUILLORY_TEST_PROFILE");
    EXPECT_TRUE(services.profile.isTest);
    EXPECT_EQ(services.memoryPressureFile, u"/proc/pressure/memory"_s);
    if (!QCoreApplication::arguments().contains(u"-folders"_s))
        GTEST_SKIP() << "run with -folders by ProfileArgumentsTests";
    // Changed before the move, since the model takes the services over on the next line.
    services.watchesAtStart = false;
    const AppModel model(std::move(services));
    EXPECT_EQ(model.watchedFolders().folders(), QList<FileUrl>{FileUrl::fromPath(u"/nowhere/Inbox"_s)});
}

TEST(CarrySettingsOver, CopiesTheFormerDomainOnceKeepingCurrentValues)
{
    const test::TempFolder folder;
    const QString former = folder.filePath(u"Pellam.conf"_s);
    {
        UserDefaults old(former);
        old.set(u"appearance"_s, u"dark"_s);
        old.set(u"playsSounds"_s, false);
    }
    UserDefaults current(folder.filePath(u"Quillory.conf"_s));
    // Both stores now hold "appearance", dark in the former and system here, while "playsSounds"
    // is in the former alone. The copy may fill the second but not replace the first.
    current.set(u"appearance"_s, u"system"_s);

    carrySettingsOver(current, u"com.quillory.app"_s, former);
    EXPECT_EQ(current.string(u"appearance"_s), u"system"_s);
    EXPECT_EQ(current.boolean(u"playsSounds"_s), false);
    // The marker's value is the former id, neither the id passed in nor the path.
    EXPECT_EQ(current.string(u"carriedOverFrom"_s), u"app.pellam.Pellam"_s);

    // Once marked, a later change of the former domain is never copied.
    {
        UserDefaults old(former);
        old.set(u"motion"_s, u"off"_s);
    }
    carrySettingsOver(current, u"com.quillory.app"_s, former);
    // An invalid QVariant shows that the key is missing, not that it holds some default.
    EXPECT_EQ(current.object(u"motion"_s), QVariant());
}

TEST(CarrySettingsOver, WithoutAFormerDomainOnlyTheMarkerIsWritten)
{
    const test::TempFolder folder;
    const QString former = folder.filePath(u"Pellam.conf"_s);
    UserDefaults current(folder.filePath(u"Quillory.conf"_s));
    // No file exists at the former path yet. The marker is written all the same, which is why the
    // file made below comes too late to be copied.
    carrySettingsOver(current, u"com.quillory.app"_s, former);
    EXPECT_EQ(current.domain().keys(), QStringList{u"carriedOverFrom"_s});

    {
        UserDefaults old(former);
        old.set(u"appearance"_s, u"dark"_s);
    }
    carrySettingsOver(current, u"com.quillory.app"_s, former);
    EXPECT_EQ(current.object(u"appearance"_s), QVariant());
}

TEST(CarrySettingsOver, UnderTheFormerIdNothingHappens)
{
    const test::TempFolder folder;
    const QString former = folder.filePath(u"Pellam.conf"_s);
    {
        UserDefaults old(former);
        old.set(u"appearance"_s, u"dark"_s);
    }
    UserDefaults current(folder.filePath(u"Quillory.conf"_s));
    // With the former id itself, or an empty one, not even the marker is written, although a
    // former file with a value is there.
    carrySettingsOver(current, u"app.pellam.Pellam"_s, former);
    carrySettingsOver(current, QString(), former);
    EXPECT_TRUE(current.domain().isEmpty());
}
