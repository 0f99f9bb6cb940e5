// Clean-up suggestions on a real temporary tree: the walk, installed applications, installers, sizes, days, order.
#include "Foundation/ByteCount.h"
#include "Insights/Cleanup.h"
#include "Support/ScopedVariable.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives the file these modification and access times.
void touch(const QString &path, const QDateTime &when)
{
    // Splits milliseconds into whole seconds and nanoseconds, so 1,500 ms becomes 1 s and
    // 500,000,000 ns. Without the split the sub-second part would be lost.
    const qint64 ms = when.toMSecsSinceEpoch();
    const timespec time{time_t(ms / 1000), long(ms % 1000) * 1'000'000};
    // The first entry is the access time and the second the modification time. Both are set alike,
    // so the age a test asks for does not depend on which of the two is read.
    const timespec times[2] = {time, time};
    // A failed ASSERT leaves only this helper, and the calling test carries on. With the no-follow
    // flag, a symbolic link would have its own times set, not those of its target.
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << path.toStdString();
}

// A sparse file of `size` bytes last used at `when`.
QString sized(const TempFolder &folder, const QString &name, qint64 size, const QDateTime &when)
{
    // The order matters: truncate changes the modification time, so the times are set last. EXPECT
    // is used here because gtest's ASSERT macros need a function that returns void.
    const QString path = folder.write(name);
    EXPECT_EQ(truncate(QFile::encodeName(path).constData(), size), 0);
    touch(path, when);
    return path;
}

// Builds an entry with two decoys: a translated name and a second group with its own Name. A
// reader that takes either of them would report "Anders" or "New Window" instead of the name
// passed in.
QString desktopEntry(const QString &name, const QString &type = u"Application"_s)
{
    return u"[Desktop Entry]\nType=%1\nName=%2\nName[de]=Anders\nExec=run\n\n[Desktop Action New]\nName=New Window\n"_s
        .arg(type, name);
}

// Two application folders as the desktop keeps them: the system's, then the user's own.
struct Applications
{
    // As members, both folders exist before the constructor body writes into them, and they live
    // as long as the struct, so a test must keep the struct while it reads the entries.
    TempFolder system;
    TempFolder own;

    Applications()
    {
        system.write(u"firefox.desktop"_s, desktopEntry(u"Firefox"_s).toUtf8());
        system.write(u"com.slack.Slack.desktop"_s, desktopEntry(u"Slack"_s).toUtf8());
        system.write(u"google-chrome.desktop"_s, desktopEntry(u"Google Chrome"_s).toUtf8());
        system.write(u"code.desktop"_s, desktopEntry(u"Code"_s).toUtf8());
        // This entry does reach the map of installed applications, but the installer test expects
        // "QQ.dmg" to find no match.
        system.write(u"qq.desktop"_s, desktopEntry(u"QQ"_s).toUtf8());
        // Two entries that must not count as applications: one has the type Link, the other has
        // valid contents but no .desktop ending.
        system.write(u"manual.desktop"_s, desktopEntry(u"Manual"_s, u"Link"_s).toUtf8());
        system.write(u"notes.txt"_s, desktopEntry(u"Notes"_s).toUtf8());
        // Its last dotted part is "code", the same key as the system's code.desktop, so the two
        // folders compete for one key.
        own.write(u"com.visualstudio.code.desktop"_s, desktopEntry(u"Visual Studio Code"_s).toUtf8());
    }
    // The order is part of the test: the entry from the later folder replaces an earlier one under
    // the same key, so the user's own folder must come last.
    QList<FileUrl> folders() const { return {FileUrl::fromPath(system.path()), FileUrl::fromPath(own.path())}; }
};

// Squeezing keeps letters only, in lower case. Digits, spaces and punctuation go, but letters
// outside ASCII such as "ç" stay, and a text with no letters gives an empty string.
TEST(Cleanup, Squeezed)
{
    EXPECT_EQ(Cleanup::squeezed(u"Google Chrome 2"_s), u"googlechrome"_s);
    EXPECT_EQ(Cleanup::squeezed(u"Ça-Va_Bien!"_s), u"çavabien"_s);
    EXPECT_EQ(Cleanup::squeezed(u"123 .-"_s), QString());
}

TEST(Cleanup, InstalledApplicationsFromDesktopEntries)
{
    // Each application is found under its squeezed name and under the squeezed last dotted part of
    // its file name. The Visual Studio Code entry therefore has two keys, while for Firefox both
    // forms fall together into one.
    const Applications applications;
    const QHash<QString, QString> apps = Cleanup::installedApps(applications.folders());
    // "com.slack.Slack" keys as "slack", "google-chrome" as "googlechrome"; the user's "code" entry wins.
    const QHash<QString, QString> expected{{u"firefox"_s, u"Firefox"_s},
                                           {u"slack"_s, u"Slack"_s},
                                           {u"googlechrome"_s, u"Google Chrome"_s},
                                           {u"code"_s, u"Visual Studio Code"_s},
                                           {u"visualstudiocode"_s, u"Visual Studio Code"_s},
                                           {u"qq"_s, u"QQ"_s}};
    EXPECT_EQ(apps, expected);
    // A folder that does not exist adds nothing and is no error.
    EXPECT_TRUE(Cleanup::installedApps({FileUrl::fromPath(u"/nonexistent/applications"_s)}).isEmpty());
}

// Installer file names carry versions, platforms and channels around the application's name. The
// table shows which of these are seen through, and which names must stay unmatched so that an
// unrelated download is not called already installed.
TEST(Cleanup, InstallerMatchesInstalledApplication)
{
    const Applications applications;
    const QHash<QString, QString> apps = Cleanup::installedApps(applications.folders());
    // The last five rows must find nothing. Setup and Mac Installer name no application in the
    // map, Manual was left out of it as a Link, and Thunderbird has no entry. QQ is in the map, so
    // being a key there is not enough for a match.
    const struct
    {
        QString installer;
        std::optional<QString> app;
    } cases[] = {
        {u"Firefox 121.0.dmg"_s, u"Firefox"_s},
        {u"Slack-4.36.140-macOS.dmg"_s, u"Slack"_s},
        {u"Google Chrome.dmg"_s, u"Google Chrome"_s},
        {u"google-chrome-stable_current_amd64.deb"_s, u"Google Chrome"_s},
        {u"firefox-121.0.linux-x86_64.AppImage"_s, u"Firefox"_s},
        {u"code_1.85.1-1702462158_amd64.deb"_s, u"Visual Studio Code"_s},
        {u"Slack-4.36.140-0.1.el8.aarch64.rpm"_s, u"Slack"_s},
        {u"Setup.pkg"_s, std::nullopt},
        {u"Mac Installer.dmg"_s, std::nullopt},
        {u"QQ.dmg"_s, std::nullopt},
        {u"Manual.dmg"_s, std::nullopt},
        {u"Thunderbird 115.dmg"_s, std::nullopt},
    };
    // The paths are never created here, so the match has to come from the file name and the map
    // alone. The streamed name tells which row failed.
    for (const auto &one : cases)
        EXPECT_EQ(Cleanup::installedApp(FileUrl::fromPath(u"/tmp/"_s + one.installer), apps), one.app)
            << one.installer.toStdString();
    // The ending decides, whatever its case: "a.PKG" counts just as "a.pkg" would.
    for (const QString &name :
         {u"a.dmg"_s, u"a.PKG"_s, u"a.mpkg"_s, u"a.deb"_s, u"a.rpm"_s, u"a.AppImage"_s, u"a.flatpakref"_s, u"a.snap"_s})
        EXPECT_TRUE(Cleanup::isInstaller(FileUrl::fromPath(u"/tmp/"_s + name))) << name.toStdString();
    EXPECT_FALSE(Cleanup::isInstaller(FileUrl::fromPath(u"/tmp/a.zip"_s)));
}

TEST(Cleanup, Explanations)
{
    const FileUrl file = FileUrl::fromPath(u"/tmp/a.bin"_s);
    // Months are whole blocks of 30 days, rounded down: 119 / 30 gives 3, 120 / 30 gives 4, and
    // 364 / 30 gives 12. From 365 days on, the text changes to "over a year". The size shows only
    // in the text for a large file.
    const struct
    {
        CleanupReason reason;
        qint64 size;
        QString explanation;
    } cases[] = {
        {{CleanupReason::Untouched{90}}, 1, u"Not opened in 3 months"_s},
        {{CleanupReason::Untouched{119}}, 1, u"Not opened in 3 months"_s},
        {{CleanupReason::Untouched{120}}, 1, u"Not opened in 4 months"_s},
        {{CleanupReason::Untouched{360}}, 1, u"Not opened in 12 months"_s},
        {{CleanupReason::Untouched{364}}, 1, u"Not opened in 12 months"_s},
        {{CleanupReason::Untouched{365}}, 1, u"Not opened in over a year"_s},
        {{CleanupReason::Installed{u"Firefox"_s}}, 1, u"Firefox is already installed"_s},
        {{CleanupReason::Large{}}, 500'000'000, u"Takes up "_s + ByteCount::fileStyle(500'000'000)},
        {{CleanupReason::Alike{u"IMG_1.jpg"_s}}, 0, u"Nearly the same as “IMG_1.jpg”, which is the better shot"_s},
    };
    // The extra parentheses are needed, because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    for (const auto &one : cases)
        EXPECT_EQ((CleanupItem{file, one.reason, one.size}.explanation()), one.explanation);
    // The day count must go into the hash, and the size into the comparison of items; two items
    // that differ only there are not the same.
    EXPECT_NE(qHash(CleanupReason{CleanupReason::Untouched{90}}), qHash(CleanupReason{CleanupReason::Untouched{91}}));
    EXPECT_NE((CleanupItem{file, {CleanupReason::Large{}}, 1}), (CleanupItem{file, {CleanupReason::Large{}}, 2}));
}

// Each name stands for one rule. Hidden files and folders, "Old files" at either level, Carthage
// and the folder holding package.json are skipped; "old files" in small letters is kept. Two
// levels of subfolders are entered, so sub/deep/c.txt is listed but sub/deep/deeper/d.txt is not.
// Packages such as Thing.app are listed as one item, never by their contents. The tree needs a
// file system that tells capitals from small letters.
TEST(Cleanup, WalkLeavesOutWhatItShould)
{
    const TempFolder watched;
    for (const QString &name :
         {u"a.txt"_s, u".hidden.txt"_s, u".dir/x.txt"_s, u"Old files/o.txt"_s, u"Carthage/n.swift"_s, u"sub/b.txt"_s,
          u"sub/old files/e.txt"_s, u"sub/Old files/o.txt"_s, u"sub/deep/c.txt"_s, u"sub/deep/deeper/d.txt"_s,
          u"sub/deep/Thing.app/inside.txt"_s, u"Letter.rtfd/TXT.rtf"_s, u"tool/package.json"_s})
        watched.write(name);
    // The target is relative to the link's own folder. The link is expected in the list under its
    // own name.
    ASSERT_EQ(symlink("a.txt", QFile::encodeName(watched.filePath(u"link"_s)).constData()), 0);
    // A watched folder that is itself a project, marked by .git, must give nothing, even though it
    // was asked for directly.
    const TempFolder project;
    project.write(u".git/HEAD"_s);
    project.write(u"readme.txt"_s);

    const QList<FileUrl> files = Cleanup::files({FileUrl::fromPath(project.path()), FileUrl::fromPath(watched.path())});
    QStringList names;
    // Cuts off the watched folder's path and the slash after it. A file from the project folder
    // would leave a name that is not expected, so the comparison would notice it too.
    for (const FileUrl &file : files)
        names.append(file.path().mid(watched.path().size() + 1));
    const QStringList expected{u"a.txt"_s,
                               u"link"_s,
                               u"Letter.rtfd"_s,
                               u"sub/b.txt"_s,
                               u"sub/old files/e.txt"_s,
                               u"sub/deep/c.txt"_s,
                               u"sub/deep/Thing.app"_s};
    // Compared as sets, since the order of entries within one folder is up to the file system.
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()), QSet<QString>(expected.cbegin(), expected.cend()))
        << names.join(u", "_s).toStdString();
    // Each folder's own files come before those of its subfolders.
    EXPECT_LT(names.indexOf(u"a.txt"_s), names.indexOf(u"sub/b.txt"_s));
    EXPECT_LT(names.indexOf(u"sub/b.txt"_s), names.indexOf(u"sub/deep/c.txt"_s));
    // A package takes its place among its folder's own files, ahead of what lies in subfolders.
    EXPECT_LT(names.indexOf(u"Letter.rtfd"_s), names.indexOf(u"sub/old files/e.txt"_s));
    EXPECT_TRUE(Cleanup::files({FileUrl::fromPath(project.path())}).isEmpty());
}

// Each folder holds slightly more than half the limit, so neither reaches it alone but both
// together exceed it. With a limit of 1,000 there would be 505 in each, and the list would take
// 505 from the first and 495 from the second.
TEST(Cleanup, WalkStopsAtMostFiles)
{
    const TempFolder first;
    const TempFolder second;
    for (const TempFolder *folder : {&first, &second})
        for (int index = 0; index < Cleanup::mostFiles / 2 + 5; ++index) {
            const QByteArray path = QFile::encodeName(folder->filePath(QString::number(index)));
            const int descriptor = open(path.constData(), O_CREAT | O_WRONLY, 0644);
            ASSERT_GE(descriptor, 0);
            // Closed at once, or the loop could run out of file descriptors.
            close(descriptor);
        }
    const QList<FileUrl> files = Cleanup::files({FileUrl::fromPath(first.path()), FileUrl::fromPath(second.path())});
    ASSERT_EQ(files.size(), Cleanup::mostFiles);
    const auto fromFirst = std::count_if(files.cbegin(), files.cend(), [&first](const FileUrl &file) {
        return file.parent() == FileUrl::fromPath(first.path());
    });
    // The limit is shared across folders and used up in the order given: the first folder is
    // listed whole and only the second is cut short.
    EXPECT_EQ(fromFirst, Cleanup::mostFiles / 2 + 5);
}

TEST(Cleanup, SuggestionsOnARealTree)
{
    // The files were added just now, so "now" lies well ahead for their use times to count.
    const QDateTime now = QDateTime::currentDateTime().addDays(400);
    const Applications applications;
    const TempFolder watched;
    // Counts back from the shifted now. Even 365 days back is still 35 days after the files were
    // really created.
    const auto days = [&now](int count) { return now.addDays(-count); };
    // The size limit is inclusive: exactly largeBytes is suggested, one byte less is not. Both
    // were used a day ago, so age cannot be the reason.
    sized(watched, u"large.bin"_s, Cleanup::largeBytes, days(1));
    sized(watched, u"almost large.bin"_s, Cleanup::largeBytes - 1, days(1));
    sized(watched, u"Firefox 121.0.dmg"_s, 80'000'000, days(1));
    // Both large and an installer of an installed application. It must appear once, with the
    // installed reason.
    sized(watched, u"Firefox old.dmg"_s, Cleanup::largeBytes * 2, days(1));
    // An installer without an installed application falls through to the age rule: 200 / 30 gives
    // 6 months.
    sized(watched, u"Thunderbird 115.dmg"_s, 70'000'000, days(200));
    // The age rule starts at exactly 90 days, so this file is left out and the next one is
    // suggested.
    sized(watched, u"89.txt"_s, 10, days(89));
    sized(watched, u"90.txt"_s, 20, days(90));
    sized(watched, u"sub/119.txt"_s, 30, days(119));
    sized(watched, u"sub/364.txt"_s, 30, days(364));
    sized(watched, u"sub/deep/365.txt"_s, 40, days(365));
    const QString recent = sized(watched, u"recent use.txt"_s, 50, days(200));
    // Opened recently, changed long ago.
    const qint64 ms = days(200).toMSecsSinceEpoch();
    // The access time comes first in the array. The later of the two times counts as the last use,
    // so a file opened 5 days ago is not suggested although it was changed 200 days ago.
    const qint64 opened = days(5).toMSecsSinceEpoch();
    const timespec times[2] = {{time_t(opened / 1000), 0}, {time_t(ms / 1000), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(recent).constData(), times, 0), 0);

    // The nested watched folder gives its files once.
    const QList<FileUrl> folders{FileUrl::fromPath(watched.path()), FileUrl::fromPath(watched.filePath(u"sub"_s))};
    const QList<CleanupItem> items = Cleanup::suggestions(folders, applications.folders(), now);
    QList<std::tuple<QString, QString, qint64>> got;
    for (const CleanupItem &item : items)
        got.append({item.url.path().mid(watched.path().size() + 1), item.explanation(), item.size});
    const QList<std::tuple<QString, QString, qint64>> expected{
        {u"Firefox old.dmg"_s, u"Firefox is already installed"_s, Cleanup::largeBytes * 2},
        {u"Firefox 121.0.dmg"_s, u"Firefox is already installed"_s, 80'000'000},
        {u"large.bin"_s, u"Takes up "_s + ByteCount::fileStyle(Cleanup::largeBytes), Cleanup::largeBytes},
        {u"Thunderbird 115.dmg"_s, u"Not opened in 6 months"_s, 70'000'000},
        {u"sub/deep/365.txt"_s, u"Not opened in over a year"_s, 40},
        {u"sub/119.txt"_s, u"Not opened in 3 months"_s, 30},
        {u"sub/364.txt"_s, u"Not opened in 12 months"_s, 30},
        {u"90.txt"_s, u"Not opened in 3 months"_s, 20},
    };
    // Eleven files are written and eight expected; the almost large one, the one at 89 days and
    // the recently opened one are missing. Stopping here on a mismatch keeps the indexing below
    // within bounds.
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype index = 0; index < expected.size(); ++index) {
        // Picks out the two files of 30 bytes, at places 5 and 6, whose order depends on how the
        // file system lists them.
        const bool tie =
            std::get<0>(expected[index]).startsWith(u"sub/"_s) && std::get<0>(expected[index]) != u"sub/deep/365.txt"_s;
        if (tie)
            continue; // checked below in listing order
        EXPECT_EQ(got[index], expected[index]) << index;
    }
    // Equal sizes keep the listing order.
    const QList<FileUrl> listed = Cleanup::files(folders);
    const auto position = [&listed, &watched](const QString &name) {
        return listed.indexOf(FileUrl::fromPath(watched.filePath(name)));
    };
    // Asks the walk itself which of the two comes first, then expects the suggestions to agree. A
    // sort that is not stable could swap them.
    const bool listedFirst = position(u"sub/119.txt"_s) < position(u"sub/364.txt"_s);
    EXPECT_EQ(got[5], listedFirst ? expected[5] : expected[6]);
    EXPECT_EQ(got[6], listedFirst ? expected[6] : expected[5]);
    // The reason keeps the exact number of days, 200, while the explanation only says 6 months.
    EXPECT_EQ(items[3].reason, (CleanupReason{CleanupReason::Untouched{200}}));
    EXPECT_EQ(items[7].reason, (CleanupReason{CleanupReason::Untouched{90}}));
}

TEST(Cleanup, NothingToSuggest)
{
    // No folders, or a folder that does not exist, gives an empty list rather than an error.
    EXPECT_TRUE(Cleanup::suggestions({}, {}, QDateTime::currentDateTime()).isEmpty());
    EXPECT_TRUE(Cleanup::suggestions({FileUrl::fromPath(u"/nonexistent/folder"_s)}, {}, QDateTime::currentDateTime())
                    .isEmpty());
}

TEST(Cleanup, ApplicationFoldersLeastPreferredFirst)
{
    const TempFolder home;
    // The variable names the most preferred folder first, but the result is reversed and ends with
    // the user's own, because a later folder wins when applications are read. The trailing slash
    // is dropped and the relative path is ignored.
    const ScopedVariable shared("XDG_DATA_DIRS", QByteArray("/usr/local/share/:/usr/share:relative/share"));
    const ScopedVariable own("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QList<FileUrl> folders = Cleanup::defaultApplicationFolders();
    EXPECT_EQ(folders, (QList<FileUrl>{FileUrl::fromPath(u"/usr/share/applications"_s),
                                       FileUrl::fromPath(u"/usr/local/share/applications"_s),
                                       FileUrl::fromPath(home.path() + u"/applications"_s)}));
}

} // namespace
