/*
 * Checks where the user's folders, the settings file and the login entry are found, inside a home
 * folder made for each test. The fixture points HOME and XDG_CONFIG_HOME there first, then each
 * test writes the desktop's configuration files and asks for the resulting places. The environment
 * belongs to the whole process, so these tests can't run beside others in the same process.
 */
#include "Platform/LoginItem.h"
#include "Platform/UserDefaults.h"
#include "Platform/UserFolders.h"

#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A home and configuration folder of the test's own, for the life of the fixture. Qt's test mode would hide
// xdg-user-dirs, so it is off meanwhile: every location still points into the test's folder.
class UserFoldersTest : public ::testing::Test
{
protected:
    // The old values are taken in the initializer list, before the body overwrites them.
    UserFoldersTest() : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", m_folder.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_folder.filePath(u".config"_s).toUtf8());
        QStandardPaths::setTestModeEnabled(false);
    }
    ~UserFoldersTest() override
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("HOME", m_home);
        qputenv("XDG_CONFIG_HOME", m_config);
    }

    QString home(const QString &path) const { return m_folder.filePath(path); }
    void write(const QString &path, const QByteArray &contents) const { m_folder.write(path, contents); }

private:
    // Declared first, so the folder exists when the constructor body uses it. It is destroyed
    // after the destructor body, when the environment no longer points to it.
    test::TempFolder m_folder;
    QByteArray m_home;
    QByteArray m_config;
};

} // namespace

TEST_F(UserFoldersTest, FoldersAsXdgUserDirsNameThem)
{
    write(u".config/user-dirs.dirs"_s,
          "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // Only the Screenshots folder is made: downloads and desktop are given without existing. The
    // desktop has no entry in the file and falls back to its usual name.
    QDir(home(u""_s)).mkpath(u"Bilder/Screenshots"_s);
    EXPECT_EQ(UserFolders::downloads(), FileUrl::fromPath(home(u"Téléchargements"_s)));
    EXPECT_EQ(UserFolders::desktop(), FileUrl::fromPath(home(u"Desktop"_s)));
    EXPECT_EQ(UserFolders::screenshots(), FileUrl::fromPath(home(u"Bilder/Screenshots"_s)));
}

TEST_F(UserFoldersTest, ScreenshotsFollowSpectacleElsePicturesScreenshots)
{
    EXPECT_EQ(UserFolders::screenshots(), std::nullopt); // no Pictures/Screenshots folder

    // A file URL is turned into a path, and its trailing slash is dropped.
    write(u".config/spectaclerc"_s, "[Save]\ndefaultSaveLocation=file:///srv/shots/\n");
    EXPECT_EQ(UserFolders::screenshots(), FileUrl::fromPath(u"/srv/shots"_s));

    // The key is found in the General group too, and the tilde becomes the test's home.
    write(u".config/spectaclerc"_s, "[General]\ndefaultSaveLocation=~/Snaps\n");
    EXPECT_EQ(UserFolders::screenshots(), FileUrl::fromPath(home(u"Snaps"_s)));

    write(u".config/spectaclerc"_s, "[Save]\ndefaultSaveLocation=relative/place\n");
    EXPECT_EQ(UserFolders::screenshots(), std::nullopt);
}

TEST_F(UserFoldersTest, LoginItemOnOffAndFailing)
{
    EXPECT_EQ(UserDefaults::fileOf(u"Quillory"_s), home(u".config/Pellam/Quillory.conf"_s));
    const FileUrl entry = LoginItem::standardEntry();
    EXPECT_EQ(entry, FileUrl::fromPath(home(u".config/autostart/com.quillory.app.desktop"_s)));
    EXPECT_FALSE(LoginItem::isOn());

    LoginItem::set(true);
    EXPECT_TRUE(LoginItem::isOn());
    QFile file(entry.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The line breaks on both sides make this match a whole line, so further arguments would fail
    // it.
    EXPECT_TRUE(file.readAll().contains("\nExec=quillory --at-login\n"));

    // Switched off by the desktop's own settings.
    write(u".config/autostart/com.quillory.app.desktop"_s, "[Desktop Entry]\nExec=quillory --at-login\nHidden=true\n");
    // The entry file exists, yet counts as off because of Hidden=true. Looking for the file alone
    // would not do.
    EXPECT_FALSE(LoginItem::isOn());

    LoginItem::set(false);
    EXPECT_FALSE(QFile::exists(entry.path()));
    LoginItem::set(false); // nothing left to remove

    // A file where the autostart folder should be: neither switch works, and the file stays.
    write(u"blocked"_s, "not a folder");
    const FileUrl blocked = FileUrl::fromPath(home(u"blocked/com.quillory.app.desktop"_s));
    // A path below a plain file is a different error from a missing entry, so switching off throws
    // here although it passed quietly above.
    EXPECT_THROW(LoginItem::set(true, blocked), std::exception);
    EXPECT_THROW(LoginItem::set(false, blocked), std::exception);
    EXPECT_FALSE(LoginItem::isOn(blocked));
}
