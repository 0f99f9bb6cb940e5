// Hidden, home and system places, judged on real paths with links resolved.
#include "Files/FileInspector.h"
#include "Files/SortablePlaces.h"
#include "Support/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

enum class Told { allowed, hidden, home, system };

Told told(const FileUrl &place, const QString &home)
{
    const auto refused = SortablePlaces::refusal(place, home);
    if (!refused)
        return Told::allowed;
    EXPECT_TRUE(refused->contains(place.path())) << refused->toStdString();
    if (refused->contains(u"hidden"_s))
        return Told::hidden;
    if (refused->contains(u"home"_s))
        return Told::home;
    EXPECT_TRUE(refused->contains(u"system"_s)) << refused->toStdString();
    return Told::system;
}

} // namespace

TEST(SortablePlaces, RefusesHiddenHomeAndSystemPlacesAfterFollowingLinks)
{
    test::TempFolder temp;
    const QString home = temp.filePath(u"ann"_s);
    temp.write(u"ann/.ssh/id_ed25519"_s, "key");
    temp.write(u"ann/Downloads/bill.pdf"_s, "bill");
    ASSERT_TRUE(QFile::link(home + u"/.ssh"_s, home + u"/Keys"_s));
    ASSERT_TRUE(QFile::link(home + u"/.ssh/id_ed25519"_s, home + u"/Downloads/key"_s));
    ASSERT_TRUE(QFile::link(home + u"/Downloads"_s, home + u"/.shortcut"_s));
    ASSERT_TRUE(QFile::link(home, temp.filePath(u"homeLink"_s)));

    struct Case
    {
        QString place;
        Told expected;
        QString home;
    };
    const Case cases[] = {
        {home + u"/.ssh"_s, Told::hidden, home},
        {home + u"/.ssh/id_ed25519"_s, Told::hidden, home},
        {home + u"/Keys"_s, Told::hidden, home},
        {home + u"/Keys/id_ed25519"_s, Told::hidden, home},
        {home + u"/Downloads/key"_s, Told::hidden, home},
        {home + u"/.shortcut"_s, Told::hidden, home},
        {home + u"/.shortcut/bill.pdf"_s, Told::hidden, home},
        {home + u"/.cache/not-made-yet"_s, Told::hidden, home},
        {home, Told::home, home},
        {home + u"/"_s, Told::home, home},
        {temp.filePath(u"homeLink"_s), Told::home, home},
        {temp.path(), Told::home, home},
        {u"/"_s, Told::system, home},
        {u"/etc"_s, Told::system, home},
        {u"/etc/ssh"_s, Told::system, home},
        {u"/usr/share/doc"_s, Told::system, home},
        {u"/lib64"_s, Told::system, home},
        {u"/var/lib"_s, Told::system, home},
        {u"/proc/self"_s, Told::system, home},
        {u"/root"_s, Told::system, home},
        {u"/root"_s, Told::home, u"/root"_s},
        {u"/root/Downloads"_s, Told::allowed, u"/root"_s},
        {home + u"/Downloads"_s, Told::allowed, home},
        {home + u"/Downloads/bill.pdf"_s, Told::allowed, home},
        {home + u"/Downloads/not-made-yet.pdf"_s, Told::allowed, home},
        {temp.filePath(u"elsewhere"_s), Told::allowed, home},
        {u"/run/media/ann/Stick"_s, Told::allowed, home},
        {u"/var/tmp/scans"_s, Told::allowed, home},
        {u"/mnt/photos"_s, Told::allowed, home},
    };
    for (const Case &c : cases)
        EXPECT_EQ(told(FileUrl::fromPath(c.place), c.home), c.expected) << c.place.toStdString();
}

TEST(SortablePlaces, NoCandidatesInAHiddenFolder)
{
    test::TempFolder temp;
    for (const QString &folder : {u".stash"_s, u"Inbox"_s}) {
        // Written a minute ago: a file written just now is taken for a download still under way.
        QFile file(temp.write(folder + u"/bill.txt"_s, "A bill.\n"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();

    EXPECT_TRUE(FileInspector::candidates(FileUrl::fromPath(temp.filePath(u".stash"_s)), now).isEmpty());
    EXPECT_EQ(FileInspector::candidates(FileUrl::fromPath(temp.filePath(u"Inbox"_s)), now),
              QList<FileUrl>{FileUrl::fromPath(temp.filePath(u"Inbox/bill.txt"_s))});
}
