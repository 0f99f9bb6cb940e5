// Opening at login on its own, over an autostart entry in a temporary folder: the switch follows the entry, and a
// write that fails is told while the switch shows what is on the disk.
#include "Model/LoginStart.h"

#include "Support/TempFolder.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

TEST(LoginStartAlone, TheSwitchFollowsTheEntry)
{
    const test::TempFolder home;
    const QString entry = home.filePath(u"autostart/com.quillory.app.desktop"_s);
    LoginStart login(FileUrl::fromPath(entry));
    EXPECT_FALSE(login.opensAtLogin());
    QSignalSpy changed(&login, &LoginStart::opensAtLoginChanged);
    QSignalSpy told(&login, &LoginStart::told);

    login.setOpensAtLogin(true);
    login.setOpensAtLogin(true);
    EXPECT_TRUE(QFile::exists(entry));
    EXPECT_TRUE(LoginStart(FileUrl::fromPath(entry)).opensAtLogin()); // read again from the disk
    login.setOpensAtLogin(false);
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_EQ(changed.size(), 2);
    EXPECT_TRUE(told.isEmpty());
}

TEST(LoginStartAlone, AFailedWriteIsToldAndTheSwitchStaysOff)
{
    const test::TempFolder home;
    home.write(u"autostart"_s, "not a folder"); // where the autostart folder should be
    LoginStart login(FileUrl::fromPath(home.filePath(u"autostart/com.quillory.app.desktop"_s)));
    QSignalSpy told(&login, &LoginStart::told);
    login.setOpensAtLogin(true);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(
        told.constFirst().constFirst().toString().startsWith(u"Quillory couldn’t change its login setting: "_s));
    EXPECT_FALSE(login.opensAtLogin());
}
