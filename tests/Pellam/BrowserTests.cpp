#include "Model/AppModel.h"
#include "Model/DiskFacts.h"
#include "Model/FileManager.h"
#include "Model/FileViewer.h"
#include "Model/Navigation.h"
#include "Model/Revealing.h"
#include "Model/WatchedFolders.h"
#include "Screens/Browser/Browser.h"
#include "Screens/Browser/BrowserMenu.h"

#include "Platform/UserDefaults.h"

#include "Support/Patience.h"
#include "Support/PrivateBus.h"
#include "Support/ScopedVariable.h"
#include "Support/TempFolder.h"

#include "FakeFileManager.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Test messages name files and texts as they are.
inline std::ostream &operator<<(std::ostream &stream, const QString &text)
{
    // toStdString gives UTF-8. QString is in the global namespace, so this operator has to be
    // there too for GoogleTest to find it by argument lookup.
    return stream << text.toStdString();
}

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Seconds since 1970. Entry times are set as whole-second offsets from this fixed moment rather
// than from the clock, so tests can compare them exactly.
constexpr qint64 baseTime = 1'700'000'000;

// The second argument asks for the folder form, which ends in a slash. QUrl equality counts that
// slash, so "/a/Papers" and "/a/Papers/" are different URLs, and expected folder locations have to
// be built through here.
QUrl folderUrl(const QString &path)
{
    return FolderUrls::fromPath(path, true);
}

// Empty entries made with plain system calls, `modified` seconds after baseTime each; fast enough for big trees.
void makeEntries(const QString &folder, const QString &prefix, int count, bool folders, int firstAge = 0)
{
    // Entries are made relative to this one descriptor, so the kernel doesn't walk the whole path
    // again for each of the thousands of names.
    const int descriptor = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(descriptor, 0);
    for (int index = 0; index < count; ++index) {
        const QByteArray name = QFile::encodeName(prefix + QString::number(index));
        // The first time is for access and the second for modification. Each entry is one second
        // newer than the one before: with firstAge 0, "file0" gets baseTime and "file24999" gets
        // baseTime + 24999. That lets a test work out which names a cap on the newest files must
        // keep.
        const timespec times[2] = {{baseTime + firstAge + index, 0}, {baseTime + firstAge + index, 0}};
        if (folders) {
            ASSERT_EQ(mkdirat(descriptor, name.constData(), 0755), 0);
            ASSERT_EQ(utimensat(descriptor, name.constData(), times, 0), 0);
        } else {
            // The time is set through the open descriptor after creation, since creating the file
            // stamps it with the current time.
            const int file = openat(descriptor, name.constData(), O_CREAT | O_WRONLY, 0644);
            ASSERT_GE(file, 0);
            ASSERT_EQ(futimens(file, times), 0);
            close(file);
        }
    }
    close(descriptor);
}

void setModified(const QString &path, qint64 seconds)
{
    // Sets access and modification time alike, to whole seconds. Anything that writes to the file,
    // or adds to or removes from the folder, afterwards stamps it anew, so call this last.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Keeps the order of the items, so a comparison with a list checks order as well as content.
QStringList names(const QList<BrowserItem> &items)
{
    QStringList found;
    for (const BrowserItem &item : items)
        found.append(item.name);
    return found;
}

// A browser over its own preferences file.
struct Browsing
{
    explicit Browsing(const QVariantMap &stored = {}, const QUrl &start = folderUrl(QDir::homePath()))
    {
        // The stored values have to be in place before the Browser is made, because the tests
        // expect the style and order it starts with to come from them.
        defaults = std::make_shared<UserDefaults>(preferences.filePath(u"Quillory.conf"_s));
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            defaults->set(it.key(), it.value());
        browser = std::make_unique<Browser>(start, defaults);
    }

    // Goes and waits for the listing to land.
    void go(const QUrl &to, const QList<QUrl> &selecting = {}, bool remember = true)
    {
        // The spy is connected before the action so the signal can't slip by. QSignalSpy::wait
        // counts only signals that arrive while it waits, so this relies on `listed` coming later
        // through the event loop and not from inside go itself.
        QSignalSpy listed(browser.get(), &Browser::listed);
        browser->go(to, selecting, remember);
        // A failed ASSERT returns from this helper only. The test goes on with whatever the
        // browser shows, so a timeout here is usually followed by further failures that are mere
        // consequences.
        ASSERT_TRUE(listed.wait(test::patience()));
    }

    // The same wait for steps other than go, such as goBack, goUp or reload. The action must lead
    // to a listing: a goBack with nothing to go back to would run into the timeout.
    void waitListed(const std::function<void()> &action)
    {
        QSignalSpy listed(browser.get(), &Browser::listed);
        action();
        ASSERT_TRUE(listed.wait(test::patience()));
    }

    // Members are destroyed in reverse order: the browser goes first, then the preferences it
    // uses, then the folder that holds their file. Keep this order of declaration.
    test::TempFolder preferences;
    std::shared_ptr<UserDefaults> defaults;
    std::unique_ptr<Browser> browser;
};

// MARK: - Listing

// Each tree is made once per program, on first use, and in memory where there is a memory file system: removing
// 20,000 folders from a disk takes long.
class BigListings : public testing::Test
{
protected:
    // The tree is shared between tests, so they must only read it. The const pointer is a
    // reminder; it doesn't stop writes made through the path.
    static const QTemporaryDir *manyFiles()
    {
        if (!s_manyFiles) {
            s_manyFiles = bigFolder();
            makeEntries(s_manyFiles->path(), u"file"_s, 25000, false);
        }
        return s_manyFiles;
    }
    static const QTemporaryDir *manyFolders()
    {
        if (!s_manyFolders) {
            s_manyFolders = bigFolder();
            makeEntries(s_manyFolders->path(), u"folder"_s, 20000, true);
            // The loose files start at age 50000, newer than every folder, whose ages end at
            // 19999. If they are still left out, it is because folders come before files and not
            // because the files are old.
            makeEntries(s_manyFolders->path(), u"loose"_s, 10, false, 50000);
        }
        return s_manyFolders;
    }
    // Deleting a QTemporaryDir removes its tree from the disk. Deleting null does nothing, so a
    // filtered run that built only one tree ends well, and the reset to null lets a repeated run
    // in the same process build the trees again.
    static void TearDownTestSuite()
    {
        delete s_manyFiles;
        delete s_manyFolders;
        s_manyFiles = s_manyFolders = nullptr;
    }

private:
    static QTemporaryDir *bigFolder()
    {
        // Both checks are needed: /dev/shm may be missing, or present but not writable in a
        // confined environment. Either way the trees go to the ordinary temporary folder, which is
        // slower but gives the same results.
        const bool shm = QFileInfo(u"/dev/shm"_s).isDir() && QFileInfo(u"/dev/shm"_s).isWritable();
        return new QTemporaryDir(shm ? u"/dev/shm/BrowserTests-XXXXXX"_s
                                     : QDir::tempPath() + u"/BrowserTests-XXXXXX"_s);
    }

    static inline QTemporaryDir *s_manyFiles = nullptr;
    static inline QTemporaryDir *s_manyFolders = nullptr;
};

// Works the cap from both sides. Of 25,000 files with ages 0 to 24999, the newest 20,000 stay, so
// the oldest one kept has age 5000 and 5,000 are left out. With 20,000 folders the cap is already
// full, so all 10 loose files are left out although they are newer.
TEST_F(BigListings, KeepTheNewestFilesAfterEveryFolderAndCountTheRest)
{
    struct Case
    {
        const QTemporaryDir *folder;
        qsizetype folders;
        qint64 oldestFile; // the oldest file time kept, or -1 for none
        int leftOut;
    };
    // The trees are built while this list is being made, so the first test to ask for them pays
    // for that before any browser is waiting with a time limit.
    for (const Case &c : {Case{manyFiles(), 0, baseTime + 5000, 5000}, Case{manyFolders(), 20000, -1, 10}}) {
        Browsing browsing;
        browsing.go(folderUrl(c.folder->path()));
        const Browser &browser = *browsing.browser;
        EXPECT_EQ(browser.items().size(), Browser::cap) << c.folder->path();
        EXPECT_EQ(browser.leftOut(), c.leftOut);
        EXPECT_FALSE(browser.loading());
        const auto folders = std::count_if(browser.items().begin(), browser.items().end(),
                                           [](const BrowserItem &item) { return item.isFolder; });
        EXPECT_EQ(folders, c.folders);
        // In the folder tree no file is kept, so there is no oldest file to compare.
        if (c.oldestFile >= 0) {
            const auto oldest = std::min_element(browser.items().begin(), browser.items().end(),
                                                 [](const auto &a, const auto &b) { return a.modified < b.modified; });
            EXPECT_EQ(oldest->modified, c.oldestFile);
        }
        // Folders first, whatever the order asks.
        EXPECT_TRUE(std::is_partitioned(browser.items().begin(), browser.items().end(),
                                        [](const BrowserItem &item) { return item.isFolder; }));
    }
}

TEST_F(BigListings, AFilterKeystrokeNarrowsTwentyThousandItems)
{
    Browsing browsing;
    browsing.go(folderUrl(manyFiles()->path()));
    // "file2499" itself is among the oldest, left out.
    browsing.browser->setFilter(u"FILE2499"_s);
    // The capitals in the filter match the small letters in the names. Ten names contain the text,
    // file24990 to file24999, and they come in the order of their numbers.
    EXPECT_EQ(names(browsing.browser->shown()),
              (QStringList{u"file24990"_s, u"file24991"_s, u"file24992"_s, u"file24993"_s, u"file24994"_s,
                           u"file24995"_s, u"file24996"_s, u"file24997"_s, u"file24998"_s, u"file24999"_s}));
}

// Ten entries are made and seven are listed: the two whose names start with a dot and the link
// that leads nowhere are absent from both the items and the total.
TEST(Listing, ShowsWhatCanBeExaminedAndNamesItAsTheDiskDoes)
{
    const test::TempFolder folder;
    folder.write(u"report.pdf"_s, "12345");
    folder.write(u".hidden"_s);
    folder.write(u"notes"_s, "1");
    folder.write(u"odd.zzqqx"_s);
    folder.write(u"Inner/inside.txt"_s);
    folder.write(u".dotfolder/a.txt"_s);
    QDir().mkpath(folder.filePath(u"photos.2024"_s));
    setModified(folder.filePath(u"report.pdf"_s), baseTime);
    // A relative link target is resolved from the folder holding the link, so this leads to the
    // Inner made above. The listing follows it and calls it a folder, but its URL stays that of
    // the link.
    ASSERT_EQ(symlink("Inner", QFile::encodeName(folder.filePath(u"Link"_s)).constData()), 0);
    // There is nothing at the other end to examine, so this entry is neither shown nor counted.
    ASSERT_EQ(symlink("nowhere", QFile::encodeName(folder.filePath(u"Broken"_s)).constData()), 0);
    const QByteArray oddName("caf\xe9.txt"); // Latin-1, not UTF-8
    // The path is put together from bytes because a QString can't carry a lone 0xE9 byte through
    // to a UTF-8 file name: decoding turns it into U+FFFD, which encodes as three other bytes and
    // names another file.
    const QByteArray oddPath = QFile::encodeName(folder.path()) + '/' + oddName;
    close(open(oddPath.constData(), O_CREAT | O_WRONLY, 0644));

    // Called directly, the listing is returned at once, with no Browser, signal or event loop
    // involved.
    const Browser::Listing listing = Browser::list(folderUrl(folder.path()));
    EXPECT_EQ(listing.total, 7);
    ASSERT_EQ(listing.items.size(), 7);
    QHash<QString, BrowserItem> byName;
    for (const BrowserItem &item : listing.items)
        byName.insert(item.name, item);

    struct Case
    {
        QString name;
        bool isFolder;
        qint64 size;
        // A file without a suffix, or with one that nothing knows, has an empty kind rather than a
        // guess. "photos.2024" has something like a suffix too, but as a folder it is simply
        // "Folder".
        bool kindEmpty;
        QString kind; // checked when not empty
    };
    for (const Case &c :
         {Case{u"Link"_s, true, 0, false, u"Folder"_s}, Case{u"Inner"_s, true, 0, false, u"Folder"_s},
          Case{u"photos.2024"_s, true, 0, false, u"Folder"_s}, Case{u"report.pdf"_s, false, 5, false, {}},
          Case{u"notes"_s, false, 1, true, {}}, Case{u"odd.zzqqx"_s, false, 0, true, {}}}) {
        ASSERT_TRUE(byName.contains(c.name)) << c.name;
        const BrowserItem &item = byName[c.name];
        EXPECT_EQ(item.isFolder, c.isFolder) << c.name;
        EXPECT_EQ(item.size, c.size) << c.name;
        EXPECT_EQ(item.kind.isEmpty(), c.kindEmpty) << c.name;
        if (!c.kind.isEmpty())
            EXPECT_EQ(item.kind, c.kind);
        // The trailing slash in the URL has to agree with isFolder, since selection and navigation
        // compare URLs as a whole.
        EXPECT_EQ(item.url.toString().endsWith(u'/'), c.isFolder) << c.name;
        EXPECT_EQ(FolderUrls::nativePath(item.url), QFile::encodeName(folder.filePath(c.name))) << c.name;
    }
    EXPECT_EQ(byName[u"report.pdf"_s].modified, baseTime);
    EXPECT_EQ(byName[u"report.pdf"_s].kind, u"PDF document"_s);

    // The odd name shows decoded with a replacement character and still reaches the file.
    const QString shown = u"caf\uFFFD.txt"_s;
    ASSERT_TRUE(byName.contains(shown));
    // The shown name has lost the original byte, but the URL hasn't: turned back into a native
    // path it gives exactly the bytes the file was made with. Anything that opens the file must
    // therefore go by the URL and not by the name.
    EXPECT_EQ(FolderUrls::nativePath(byName[shown].url), oddPath);
    EXPECT_EQ(byName[shown].kind, u"plain text document"_s);
    unlink(oddPath.constData()); // the temporary folder can't name it to remove it
}

// A missing folder, a plain file and a folder without permissions all end alike: empty, nothing
// left out, no longer loading.
TEST(Listing, AFolderThatCannotBeReadShowsNothing)
{
    const test::TempFolder folder;
    const QString file = folder.write(u"plain.txt"_s, "x");
    QStringList unreadable{folder.filePath(u"missing"_s), file};
    // Root may read a folder whatever its permission bits say, so for root the locked case would
    // list inside.txt and prove nothing.
    if (geteuid() != 0) {
        const QString locked = folder.filePath(u"locked"_s);
        QDir().mkpath(locked);
        folder.write(u"locked/inside.txt"_s);
        // Permissions are taken away last, after the file inside has been written, because a
        // folder with mode 0 can't be written into.
        chmod(QFile::encodeName(locked).constData(), 0);
        unreadable.append(locked);
    }
    for (const QString &path : unreadable) {
        Browsing browsing;
        QSignalSpy loading(browsing.browser.get(), &Browser::loadingChanged);
        // Waits for `listed`, so a failed listing has to announce itself just as a good one does;
        // otherwise this would time out.
        browsing.go(folderUrl(path));
        EXPECT_TRUE(browsing.browser->items().isEmpty()) << path;
        EXPECT_EQ(browsing.browser->leftOut(), 0) << path;
        EXPECT_FALSE(browsing.browser->loading()) << path;
        EXPECT_EQ(loading.size(), 2) << path; // on while there was nothing to show, off when the listing landed
    }
}

// MARK: - Filter and order

TEST(Shown, OrdersFoldersFirstThenByTheChosenOrder)
{
    const test::TempFolder folder;
    const QStringList files{u"file10"_s, u"b.txt"_s, u"B.txt"_s, u"a.txt"_s, u"file2"_s, u"Annual report.pdf"_s};
    int age = 0;
    for (const QString &name : files) {
        // Size and time grow together: "file10" has 10 bytes and age 0, "b.txt" 20 bytes and age
        // 1, up to "Annual report.pdf" with 60 bytes and age 5. The newest-first and largest-first
        // orders therefore give the same sequence of files.
        folder.write(name, QByteArray(10 * (age + 1), 'x'));
        setModified(folder.filePath(name), baseTime + age++);
    }
    QDir().mkpath(folder.filePath(u"zeta"_s));
    QDir().mkpath(folder.filePath(u"Alpha"_s));
    setModified(folder.filePath(u"zeta"_s), baseTime - 10);
    setModified(folder.filePath(u"Alpha"_s), baseTime - 20);

    Browsing browsing;
    browsing.go(folderUrl(folder.path()));
    Browser &browser = *browsing.browser;
    struct Case
    {
        Browser::Order order;
        QStringList shown;
    };
    // By name, letter case is set aside and numbers count by value: "Annual" falls between "a.txt"
    // and "b.txt", and "file2" comes before "file10". Date and size run from newest and largest
    // down.
    const QList<Case> cases{
        {Browser::Order::name,
         {u"Alpha"_s, u"zeta"_s, u"a.txt"_s, u"Annual report.pdf"_s, u"b.txt"_s, u"B.txt"_s, u"file2"_s, u"file10"_s}},
        {Browser::Order::modified,
         {u"zeta"_s, u"Alpha"_s, u"Annual report.pdf"_s, u"file2"_s, u"a.txt"_s, u"B.txt"_s, u"b.txt"_s, u"file10"_s}},
        {Browser::Order::size,
         {u"zeta"_s, u"Alpha"_s, u"Annual report.pdf"_s, u"file2"_s, u"a.txt"_s, u"B.txt"_s, u"b.txt"_s, u"file10"_s}},
    };
    for (const Case &c : cases) {
        browser.setOrder(c.order);
        const QStringList shown = names(browser.shown());
        // Two folders first in both date and size orders: their order is the listing's when equal in size.
        if (c.order == Browser::Order::name) {
            // "b.txt" and "B.txt" are one name here: they keep the listing's order between them.
            QStringList withoutTie = shown;
            withoutTie.removeOne(u"B.txt"_s);
            // The pattern keeps every name that isn't exactly "B.txt". It is case-sensitive, so
            // "b.txt" stays and both lists lose the same single name before they are compared.
            EXPECT_EQ(withoutTie, QStringList(c.shown).filter(QRegularExpression(u"^(?!B\\.txt$)"_s)));
            // The tied names may come either way round, but nothing may come between them.
            EXPECT_EQ(std::abs(shown.indexOf(u"B.txt"_s) - shown.indexOf(u"b.txt"_s)), 1);
        } else
            EXPECT_EQ(shown.mid(2), c.shown.mid(2)) << Browser::rawValue(c.order).toStdString();
        // Which folder comes first is left open here, since folder sizes don't tell them apart.
        // That these two lead the list must hold in each order.
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.begin() + 2), (QSet<QString>{u"Alpha"_s, u"zeta"_s}));
    }
    browser.setOrder(Browser::Order::modified);
    // By date the folders are ordered too: zeta is 10 seconds older than baseTime and Alpha 20, so
    // zeta is the newer and comes first, the reverse of their order by name.
    EXPECT_EQ(names(browser.shown()).mid(0, 2), (QStringList{u"zeta"_s, u"Alpha"_s}));

    // By kind: folders, then kinds in plain text order, names inside a kind in plain text order.
    browser.setOrder(Browser::Order::kind);
    const QList<BrowserItem> byKind = browser.shown();
    ASSERT_EQ(byKind.size(), 8);
    // Items 0 and 1 are the folders, so the first pair of files is 2 and 3. The order of the two
    // folders isn't checked for this choice.
    for (qsizetype index = 3; index < byKind.size(); ++index) {
        const BrowserItem &a = byKind[index - 1];
        const BrowserItem &b = byKind[index];
        if (a.isFolder == b.isFolder)
            EXPECT_TRUE(a.kind < b.kind || (a.kind == b.kind && a.name < b.name)) << a.name << " " << b.name;
    }
    const QStringList kindNames = names(byKind);
    // Both have the same kind, so the name decides, and in plain text order capitals come before
    // small letters. By name it is the other way round, with "a.txt" ahead of "B.txt".
    EXPECT_LT(kindNames.indexOf(u"B.txt"_s), kindNames.indexOf(u"a.txt"_s));
}

TEST(Shown, FiltersByNameLetterCaseAsideAndIgnoresBlankFilters)
{
    const test::TempFolder folder;
    for (const QString &name : {u"Annual report.pdf"_s, u"report-2.txt"_s, u"photo.jpg"_s})
        folder.write(name);
    Browsing browsing;
    browsing.go(folderUrl(folder.path()));
    Browser &browser = *browsing.browser;
    struct Case
    {
        QString filter;
        QStringList shown;
    };
    // White space around the filter is cut off, including the no-break space and the em space, so
    // the third case searches for "photo". A filter of blanks alone becomes empty and shows
    // everything, unlike "xyz", which matches nothing.
    const QList<Case> cases{
        {u"REPORT"_s, {u"Annual report.pdf"_s, u"report-2.txt"_s}},
        {u"   "_s, {u"Annual report.pdf"_s, u"photo.jpg"_s, u"report-2.txt"_s}},
        {u"\t\u00A0photo\u2003"_s, {u"photo.jpg"_s}},
        {u"xyz"_s, {}},
        {u""_s, {u"Annual report.pdf"_s, u"photo.jpg"_s, u"report-2.txt"_s}},
    };
    for (const Case &c : cases) {
        browser.setFilter(c.filter);
        EXPECT_EQ(names(browser.shown()), c.shown) << c.filter.toStdString();
        // The model that views read from has to change in step with shown(), without another turn
        // of the event loop.
        EXPECT_EQ(browser.shownModel()->rowCount(), c.shown.size());
    }
    // The same filter again announces nothing: the shown items are worked out once per change.
    QSignalSpy shown(&browser, &Browser::shownChanged);
    browser.setFilter(u""_s);
    // Name is already the order, being the default when nothing is stored, so this too is no
    // change.
    browser.setOrder(Browser::Order::name);
    EXPECT_EQ(shown.size(), 0);
}

// Stored text has to match exactly. "LIST", the unknown "Largest" and the number 3 all fall back
// to the defaults, grid and Name, and the value then used replaces the stored one.
TEST(Shown, TheStoredChoicesReadAsTheyWereWrittenAndAreWrittenBack)
{
    struct Case
    {
        QVariantMap stored;
        Browser::Style style;
        Browser::Order order;
        QString styleWritten;
        QString orderWritten;
    };
    const QList<Case> cases{
        {{}, Browser::Style::grid, Browser::Order::name, u"grid"_s, u"Name"_s},
        {{{u"browserStyle"_s, u"list"_s}, {u"browserOrder"_s, u"Date Modified"_s}},
         Browser::Style::list,
         Browser::Order::modified,
         u"list"_s,
         u"Date Modified"_s},
        {{{u"browserStyle"_s, u"LIST"_s}, {u"browserOrder"_s, u"Largest"_s}},
         Browser::Style::grid,
         Browser::Order::name,
         u"grid"_s,
         u"Name"_s},
        {{{u"browserOrder"_s, 3}}, Browser::Style::grid, Browser::Order::name, u"grid"_s, u"Name"_s},
        {{{u"browserOrder"_s, u"Size"_s}}, Browser::Style::grid, Browser::Order::size, u"grid"_s, u"Size"_s},
    };
    for (const Case &c : cases) {
        Browsing browsing(c.stored);
        EXPECT_EQ(browsing.browser->style(), c.style);
        EXPECT_EQ(browsing.browser->order(), c.order);
        // A second UserDefaults over the same file shows what really reached the disk; asking the
        // browser's own object could show a value held only in memory. With nothing stored at
        // first, both defaults are expected in the file as well.
        UserDefaults reread(browsing.defaults->file());
        EXPECT_EQ(reread.string(u"browserStyle"_s), c.styleWritten);
        EXPECT_EQ(reread.string(u"browserOrder"_s), c.orderWritten);
    }
    Browsing browsing;
    browsing.browser->setStyleText(u"list"_s);
    browsing.browser->setOrderText(u"Kind"_s);
    EXPECT_EQ(UserDefaults(browsing.defaults->file()).string(u"browserStyle"_s), u"list"_s);
    EXPECT_EQ(UserDefaults(browsing.defaults->file()).string(u"browserOrder"_s), u"Kind"_s);
    // These texts are also the stored values, so rewording one would turn choices already saved
    // into unknown ones, which fall back to Name.
    EXPECT_EQ(Browser::orderTexts(), (QStringList{u"Name"_s, u"Date Modified"_s, u"Kind"_s, u"Size"_s}));
}

// MARK: - Navigation

TEST(Navigation, GoesBackForwardAndUpRememberingTheWay)
{
    const test::TempFolder root;
    root.write(u"one/two/file.txt"_s);
    const QUrl one = folderUrl(root.filePath(u"one"_s));
    const QUrl two = folderUrl(root.filePath(u"one/two"_s));
    Browsing browsing;
    Browser &browser = *browsing.browser;
    const QUrl start = browser.location();

    browsing.go(one);
    browsing.go(two);
    EXPECT_EQ(browser.back(), (QList<QUrl>{start, one}));
    EXPECT_EQ(names(browser.items()), QStringList{u"file.txt"_s});

    // The folder already shown: the way is kept, the filter cleared, the selection set, the folder listed again.
    browser.setFilter(u"zzz"_s);
    const QUrl file = FolderUrls::fromPath(root.filePath(u"one/two/file.txt"_s));
    // `two` ends in a slash, so this asks for ".../two/./", another spelling of the folder already
    // shown. It must be recognised as the same place and add no step to the history.
    browsing.go(QUrl(two.toString() + u"./"_s), {file});
    EXPECT_EQ(browser.location(), two);
    EXPECT_EQ(browser.back(), (QList<QUrl>{start, one}));
    EXPECT_EQ(browser.filter(), QString());
    EXPECT_EQ(browser.selection(), QSet<QUrl>{file});

    browsing.waitListed([&] { browser.goBack(); });
    EXPECT_EQ(browser.location(), one);
    EXPECT_EQ(browser.back(), QList<QUrl>{start});
    EXPECT_EQ(browser.ahead(), QList<QUrl>{two});
    // Going back clears the selection, which held a file of the folder just left.
    EXPECT_TRUE(browser.selection().isEmpty());
    browsing.waitListed([&] { browser.goForward(); });
    EXPECT_EQ(browser.location(), two);
    EXPECT_EQ(browser.ahead(), QList<QUrl>{});
    // Back once more so that `two` lies ahead again; without it, the check that going up empties
    // the way forward would pass with nothing to empty.
    browsing.waitListed([&] { browser.goBack(); });

    // A remembered step empties the way forward; going up selects the folder left.
    browsing.waitListed([&] { browser.goUp(); });
    EXPECT_EQ(browser.location(), folderUrl(root.path()));
    // The URL selected by goUp has to be in folder form, equal to the one in the parent's listing,
    // or the folder left would not show as selected there.
    EXPECT_EQ(browser.selection(), QSet<QUrl>{one});
    EXPECT_TRUE(browser.ahead().isEmpty());
    EXPECT_EQ(browser.back(), (QList<QUrl>{start, one}));
    EXPECT_EQ(names(browser.items()), QStringList{u"one"_s});
    EXPECT_TRUE(browser.isSelected(browser.items().first().url));

    // Nothing to go back to: nothing changes.
    Browsing fresh;
    QSignalSpy location(fresh.browser.get(), &Browser::locationChanged);
    fresh.browser->goBack();
    fresh.browser->goForward();
    EXPECT_EQ(location.size(), 0);
}

// Below home the path starts at home and leaves out what lies above it; elsewhere it starts at
// "/". Each step is in folder form, and home and "/" are paths of one step.
TEST(Navigation, ThePathRunsFromHomeOrFromTheRoot)
{
    const test::TempFolder outside;
    QDir().mkpath(QDir::homePath() + u"/Projects/Quillory"_s);
    struct Case
    {
        QUrl location;
        QList<QUrl> path;
    };
    const QUrl home = DiskFacts::home();
    const QList<Case> cases{
        {folderUrl(u"/"_s), {folderUrl(u"/"_s)}},
        {home, {home}},
        {folderUrl(QDir::homePath() + u"/Projects/Quillory"_s),
         {home, folderUrl(QDir::homePath() + u"/Projects"_s), folderUrl(QDir::homePath() + u"/Projects/Quillory"_s)}},
    };
    for (const Case &c : cases) {
        Browsing browsing({}, c.location);
        EXPECT_EQ(browsing.browser->path(), c.path) << c.location.toString().toStdString();
    }
    Browsing browsing({}, folderUrl(outside.path()));
    const QList<QUrl> path = browsing.browser->path();
    // How deep the temporary folder lies differs between machines, so only the two ends are
    // compared. This holds as long as that folder isn't inside home, where the path would start at
    // home.
    EXPECT_EQ(path.first(), folderUrl(u"/"_s));
    EXPECT_EQ(path.last(), folderUrl(outside.path()));

    // At the root going up does nothing.
    Browsing atRoot({}, folderUrl(u"/"_s));
    QSignalSpy location(atRoot.browser.get(), &Browser::locationChanged);
    atRoot.browser->goUp();
    EXPECT_EQ(location.size(), 0);
}

TEST(Navigation, OnlyTheLastFolderAskedForLandsAndOldItemsStayUntilThen)
{
    const test::TempFolder first;
    const test::TempFolder second;
    const test::TempFolder third;
    first.write(u"first.txt"_s);
    second.write(u"second.txt"_s);
    third.write(u"third.txt"_s);

    Browsing browsing;
    Browser &browser = *browsing.browser;
    // From nothing shown: loading until the listing lands.
    browser.go(folderUrl(first.path()));
    EXPECT_TRUE(browser.loading());
    // The spy can be made after go because the listing lands only once wait runs the event loop.
    QSignalSpy listed(&browser, &Browser::listed);
    ASSERT_TRUE(listed.wait(test::patience()));
    EXPECT_FALSE(browser.loading());

    // Two folders quickly: the old items stay, with no spinner, until the last folder's listing replaces them.
    QSignalSpy items(&browser, &Browser::itemsChanged);
    // No event loop runs between the two calls, so the second request overtakes the first before
    // either can land.
    browser.go(folderUrl(second.path()));
    browser.go(folderUrl(third.path()));
    EXPECT_FALSE(browser.loading());
    EXPECT_EQ(names(browser.items()), QStringList{u"first.txt"_s});
    ASSERT_TRUE(listed.wait(test::patience()));
    EXPECT_EQ(names(browser.items()), QStringList{u"third.txt"_s});
    // One change in all: straight from the first folder's items to the third's.
    EXPECT_EQ(items.size(), 1);
    // The second folder's listing, if it comes now, is dropped.
    browsing.waitListed([&] { browser.reload(); });
    EXPECT_EQ(names(browser.items()), QStringList{u"third.txt"_s});
    EXPECT_EQ(items.size(), 1);
}

TEST(Navigation, AFileMadeOrRemovedInTheShownFolderShowsUp)
{
    const test::TempFolder folder;
    folder.write(u"old.txt"_s);
    Browsing browsing;
    Browser &browser = *browsing.browser;
    browsing.go(folderUrl(folder.path()));
    EXPECT_TRUE(browser.watching());

    // Made and then written: the listing catches up with the written size.
    const auto sizeOfNew = [&] {
        for (const BrowserItem &item : browser.items())
            if (item.name == u"new.txt"_s)
                return item.size;
        return qint64(-1);
    };
    QSignalSpy items(&browser, &Browser::itemsChanged);
    folder.write(u"new.txt"_s, "fresh");
    // The change may come in one step or several, so the loop waits for the state and not for a
    // number of signals. The ASSERT ends the test on a timeout, where the loop would otherwise
    // never stop.
    while (sizeOfNew() != 5)
        ASSERT_TRUE(items.wait(test::patience()));
    EXPECT_EQ(browser.items().size(), 2);
    QFile::remove(folder.filePath(u"old.txt"_s));
    while (browser.items().size() != 1)
        ASSERT_TRUE(items.wait(test::patience()));
    EXPECT_EQ(names(browser.items()), QStringList{u"new.txt"_s});

    // A folder that can't be watched is shown without live updates.
    browsing.go(folderUrl(folder.filePath(u"missing"_s)));
    // The visit still lands with an empty listing, and the watch on the folder left has to end:
    // watching() speaks of the folder now shown.
    EXPECT_FALSE(browser.watching());
}

// Three of the four URLs name /srv/papers in different spellings, without a slash, with one and
// through "..", and come out as one place. Home handed in without its slash adds nothing either,
// since home is already first.
TEST(Navigation, PlacesStartAtHomeAndNameEachFolderOnce)
{
    const QList<QUrl> watched{folderUrl(u"/srv/papers"_s), FolderUrls::fromPath(QDir::homePath()),
                              folderUrl(u"/srv/papers/"_s), folderUrl(u"/srv/papers/../papers"_s)};
    const QList<QUrl> places = Browser::places(watched);
    EXPECT_EQ(places.first(), DiskFacts::home());
    EXPECT_EQ(places.last(), folderUrl(u"/srv/papers"_s));
    EXPECT_EQ(places.count(folderUrl(u"/srv/papers"_s)), 1);
    EXPECT_FALSE(places.contains(FolderUrls::fromPath(QDir::homePath())));
}

// MARK: - Reveal

TEST(Reveal, OpensAFolderOrTheFolderOfWhatWasHandedIn)
{
    const test::TempFolder root;
    const QString file = root.write(u"Papers/bill.pdf"_s);
    const QUrl papers = folderUrl(root.filePath(u"Papers"_s));
    const QUrl bill = FolderUrls::fromPath(file);
    const QUrl papersBare = FolderUrls::fromPath(root.filePath(u"Papers"_s));
    const QUrl missing = FolderUrls::fromPath(root.filePath(u"Papers/gone.pdf"_s));
    struct Case
    {
        QList<QUrl> urls;
        QUrl location;
        QSet<QUrl> selection;
    };
    const QList<Case> cases{
        {{papersBare}, papers, {}},
        {{papers, bill}, folderUrl(root.path()), {papers, bill}},
        {{bill}, papers, {bill}},
        {{missing}, papers, {missing}},
    };
    for (const Case &c : cases) {
        const test::TempFolder profile;
        AppModel model(AppModel::Services::test(profile.path()));
        Browser browser(folderUrl(QDir::homePath()), model.profile().defaults);
        // The browser has to be registered before reveal is called, since that is how the request
        // reaches it.
        model.revealing().setRevealer(&browser);
        QSignalSpy listed(&browser, &Browser::listed);
        model.revealing().reveal(c.urls);
        // Location and selection are set before the listing lands, so they are checked without
        // waiting. A reveal is a remembered step, which is why back() then holds the starting
        // folder.
        EXPECT_EQ(browser.location(), c.location);
        EXPECT_EQ(browser.selection(), c.selection);
        EXPECT_EQ(browser.back().size(), 1);
        EXPECT_EQ(model.navigation().selection(), SidebarItem::page(SidebarItem::Page::browse));
        EXPECT_EQ(model.navigation().windowRequests(), 1);
        ASSERT_TRUE(listed.wait(test::patience()));
    }
    const test::TempFolder profile;
    AppModel model(AppModel::Services::test(profile.path()));
    Browser browser(folderUrl(QDir::homePath()), model.profile().defaults);
    model.revealing().setRevealer(&browser);
    const QUrl before = browser.location();
    // An empty request must do nothing at all: no step and no request for a window.
    model.revealing().reveal({});
    EXPECT_EQ(browser.location(), before);
    EXPECT_EQ(model.navigation().windowRequests(), 0);
}

// MARK: - Disk facts and the default file viewer

TEST(DiskFacts, NamesTheLastComponentAndKeepsFreeSpaceForThirtySeconds)
{
    for (const auto &[url, name] :
         {std::pair{folderUrl(u"/"_s), u"/"_s}, std::pair{folderUrl(u"/a/Papers"_s), u"Papers"_s},
          std::pair{FolderUrls::fromPath(u"/a/Papers"_s), u"Papers"_s},
          std::pair{FolderUrls::fromNative("/a/caf\xe9"), u"caf\uFFFD"_s}})
        EXPECT_EQ(DiskFacts::displayName(url), name) << url.toString().toStdString();

    // Readings are kept for the whole program, so whatever earlier code asked for is dropped
    // before and after this test.
    DiskFacts::forget();
    DiskFacts::Clock::time_point now{};
    // The clock reads a local variable by reference, so time moves only when the test moves it. It
    // has to be put back before `now` goes out of scope.
    DiskFacts::setClock([&now] { return now; });
    const test::TempFolder folder;
    const QUrl later = folderUrl(folder.filePath(u"later"_s));
    EXPECT_EQ(DiskFacts::freeSpace(later), std::nullopt);
    QDir().mkpath(folder.filePath(u"later"_s));
    now += std::chrono::seconds(29);
    // A failed reading is kept like a good one: the folder exists by now, but the answer from 29
    // seconds ago still stands. At exactly 30 seconds it has run out and the disk is asked again.
    EXPECT_EQ(DiskFacts::freeSpace(later), std::nullopt);
    now += std::chrono::seconds(1);
    const auto free = DiskFacts::freeSpace(later);
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0);
    QDir(folder.filePath(u"later"_s)).removeRecursively();
    now += std::chrono::seconds(29);
    // Now 59 seconds on the test's clock, 29 after the second reading. The folder is gone, yet the
    // same number comes back, which shows that it was kept and not read again.
    EXPECT_EQ(DiskFacts::freeSpace(later), free);
    DiskFacts::setClock(nullptr);
    DiskFacts::forget();

    for (const QUrl &standard : {DiskFacts::home(), DiskFacts::desktop(), DiskFacts::documents(),
                                 DiskFacts::downloads(), DiskFacts::pictures()})
        EXPECT_TRUE(standard.toString().endsWith(u'/')) << standard.toString().toStdString();
    EXPECT_EQ(FolderUrls::nativePath(DiskFacts::home()), QFile::encodeName(QDir::homePath()));
}

// Sets up a private set of mimeapps.list files and asks who opens folders. Only the first entry
// for inode/directory under Default Applications counts, compared exactly, letter case and
// trailing blank included. The desktop's own list outranks the general one, and the user's
// configuration outranks the data folder.
TEST(FileViewer, IsThisApplicationOnlyWhenTheFolderDefaultNamesItExactly)
{
    // The entry looked for in the lists is this identifier followed by ".desktop".
    EXPECT_EQ(FileViewer::identifier(), u"com.quillory.app"_s);
    struct Case
    {
        QByteArray list;        // $XDG_CONFIG_HOME/mimeapps.list; none when empty
        QByteArray desktopList; // $XDG_CONFIG_HOME/test-mimeapps.list; none when empty
        QByteArray dataList;    // $XDG_DATA_HOME/applications/mimeapps.list; none when empty
        bool isQuillory;
    };
    const QList<Case> cases{
        {{}, {}, {}, false},
        {"[Default Applications]\ninode/directory=com.quillory.app.desktop;\n", {}, {}, true},
        {"[Default Applications]\ninode/directory = com.quillory.app.desktop\n", {}, {}, true},
        {"[Default Applications]\ninode/directory=Com.Quillory.App.desktop;\n", {}, {}, false},
        {"[Default Applications]\ninode/directory=com.quillory.app.desktop \n", {}, {}, false},
        {"[Default Applications]\ninode/directory=org.gnome.Nautilus.desktop;com.quillory.app.desktop;\n",
         {},
         {},
         false},
        {"[Added Associations]\ninode/directory=com.quillory.app.desktop;\n", {}, {}, false},
        {"[Default Applications]\ntext/plain=com.quillory.app.desktop;\n", {}, {}, false},
        {"[Default Applications]\ninode/directory=com.quillory.app.desktop;\n",
         "[Default Applications]\ninode/directory=org.kde.dolphin.desktop;\n",
         {},
         false},
        {{}, {}, "[Default Applications]\ninode/directory=com.quillory.app.desktop;\n", true},
        {"[Default Applications]\ninode/directory=org.kde.dolphin.desktop;\n",
         {},
         "[Default Applications]\ninode/directory=com.quillory.app.desktop;\n",
         false},
    };
    for (const Case &c : cases) {
        const test::TempFolder config;
        const test::TempFolder data;
        const test::TempFolder empty;
        const test::ScopedVariable configHome("XDG_CONFIG_HOME", config.path().toUtf8());
        // The system-wide folders point to an empty one, so the settings of the machine running
        // the test can't decide the outcome.
        const test::ScopedVariable configDirs("XDG_CONFIG_DIRS", empty.path().toUtf8());
        const test::ScopedVariable dataHome("XDG_DATA_HOME", data.path().toUtf8());
        const test::ScopedVariable dataDirs("XDG_DATA_DIRS", empty.path().toUtf8());
        // The desktop's name in small letters gives the prefix of its own list, here
        // "test-mimeapps.list".
        const test::ScopedVariable desktop("XDG_CURRENT_DESKTOP", QByteArray("Test"));
        if (!c.list.isEmpty())
            config.write(u"mimeapps.list"_s, c.list);
        if (!c.desktopList.isEmpty())
            config.write(u"test-mimeapps.list"_s, c.desktopList);
        if (!c.dataList.isEmpty())
            data.write(u"applications/mimeapps.list"_s, c.dataList);
        EXPECT_EQ(FileViewer::isQuillory(), c.isQuillory) << c.list.toStdString() << c.desktopList.toStdString();
        // Read afresh: a change is seen at the next read, and nothing is ever written.
        config.write(u"mimeapps.list"_s, "[Default Applications]\ninode/directory=other.desktop\n");
        // The desktop's own list would outrank the one just written, so it is removed to let the
        // new default decide. A list in the data folder may stay, because the configuration
        // outranks it.
        QFile::remove(config.filePath(u"test-mimeapps.list"_s));
        EXPECT_FALSE(FileViewer::isQuillory());
    }
}

// MARK: - The file menu

struct Recorded
{
    // One line per action called, a short verb followed by what it was given, in the order of the
    // calls.
    QStringList calls;

    // Each action writes a line instead of doing anything. The lambdas hold a pointer to this
    // object, so it must stay where it is and outlive the menu that uses them.
    BrowserMenu::Actions actions()
    {
        const auto urls = [](const QList<QUrl> &list) {
            QStringList names;
            for (const QUrl &url : list)
                names.append(FolderUrls::lastComponent(url));
            return names.join(u',');
        };
        BrowserMenu::Actions actions;
        actions.open = [this](const QUrl &url) { calls.append(u"open "_s + FolderUrls::lastComponent(url)); };
        actions.openInApp = [this](const QUrl &url) { calls.append(u"app "_s + FolderUrls::lastComponent(url)); };
        actions.preview = [this, urls](const QUrl &url, const QList<QUrl> &among) {
            calls.append(u"look "_s + FolderUrls::lastComponent(url) + u" among "_s + urls(among));
        };
        actions.smartRename = [this, urls](const QList<QUrl> &list) { calls.append(u"rename "_s + urls(list)); };
        actions.receive = [this, urls](const QList<QUrl> &list) { calls.append(u"sort "_s + urls(list)); };
        // This one records the whole path, since the tests need to tell a folder from the one
        // around it; the other actions on URLs record only the last component.
        actions.showInFileManager = [this](const QUrl &url) { calls.append(u"show "_s + FolderUrls::path(url)); };
        actions.copyText = [this](const QString &text) { calls.append(u"copy "_s + text); };
        actions.trash = [this, urls](const QList<QUrl> &list) { calls.append(u"trash "_s + urls(list)); };
        return actions;
    }
};

BrowserItem item(const QString &name, bool folder)
{
    // Nothing is made on disk. folderUrl adds a trailing slash, which is taken off again for
    // files: "one.pdf" becomes "/srv/one.pdf" and "A" becomes "/srv/A/". Size and time are both 0,
    // as the menu tests don't look at them.
    return {folderUrl(u"/srv/"_s + name).adjusted(folder ? QUrl::None : QUrl::StripTrailingSlash),
            folder,
            0,
            0,
            folder ? u"Folder"_s : QString(),
            name};
}

QStringList texts(const QList<BrowserMenu::Entry> &entries)
{
    // A divider becomes a dash and a disabled entry gets " (off)" after its text, so one list of
    // strings checks order, wording and state together.
    QStringList found;
    for (const BrowserMenu::Entry &entry : entries)
        found.append(entry.action == BrowserMenu::Action::divider ? u"—"_s
                                                                  : entry.text + (entry.enabled ? u""_s : u" (off)"_s));
    return found;
}

// Clicking inside the selection acts on all of it, clicking outside on the clicked item alone.
// Rename and sort count only files while the trash counts everything: A, B and one.pdf together
// give "Smart Rename…" for the one file but "Move 3 Items to Trash". With no file among the
// targets, those two entries are absent.
TEST(BrowserMenu, ShowsTheEntriesForTheItemOrTheSelectionItBelongsTo)
{
    const QList<BrowserItem> all{item(u"A"_s, true), item(u"B"_s, true), item(u"one.pdf"_s, false),
                                 item(u"two.pdf"_s, false), item(u"three.pdf"_s, false)};
    const auto urls = [&](std::initializer_list<int> indexes) {
        QSet<QUrl> set;
        for (int index : indexes)
            set.insert(all[index].url);
        return set;
    };
    struct Case
    {
        int clicked;
        QSet<QUrl> selection;
        QList<QUrl> watched;
        QStringList texts;
    };
    const QList<Case> cases{
        {2,
         urls({3, 4}),
         {},
         {u"Open in Its App"_s, u"Look Here"_s, u"—"_s, u"Smart Rename…"_s, u"Sort with Quillory"_s, u"—"_s,
          u"Open in File Manager"_s, u"Copy Path"_s, u"—"_s, u"Move to Trash"_s}},
        {3,
         urls({2, 3, 4}),
         {},
         {u"Open in Its App"_s, u"Look Here"_s, u"—"_s, u"Smart Rename 3 Files…"_s, u"Sort 3 Files with Quillory"_s,
          u"—"_s, u"Open in File Manager"_s, u"Copy Path"_s, u"—"_s, u"Move 3 Items to Trash"_s}},
        {0,
         urls({0, 1, 2}),
         {},
         {u"Open"_s, u"—"_s, u"Smart Rename…"_s, u"Sort with Quillory"_s, u"Sort This Folder"_s, u"—"_s,
          u"Open in File Manager"_s, u"Copy Path"_s, u"—"_s, u"Move 3 Items to Trash"_s}},
        {1,
         {},
         {FolderUrls::fromPath(u"/srv/B"_s)},
         {u"Open"_s, u"—"_s, u"Already Sorting This Folder (off)"_s, u"—"_s, u"Open in File Manager"_s, u"Copy Path"_s,
          u"—"_s, u"Move to Trash"_s}},
    };
    for (const Case &c : cases) {
        // The fourth case hands in the watched folder without its trailing slash, and it still has
        // to be recognised as B, whose URL has one.
        const auto entries = BrowserMenu::entries(all[c.clicked], all, c.selection, c.watched);
        EXPECT_EQ(texts(entries), c.texts) << c.clicked;
        for (const auto &entry : entries)
            EXPECT_EQ(entry.destructive, entry.action == BrowserMenu::Action::trash);
    }
}

TEST(BrowserMenu, ActsOnTheTargetsInTheirShownOrder)
{
    const test::TempFolder folder;
    for (const QString &name : {u"b.txt"_s, u"a.txt"_s, u"c.txt"_s})
        folder.write(name);
    QDir().mkpath(folder.filePath(u"Sub"_s));
    Browsing browsing;
    Browser &browser = *browsing.browser;
    browsing.go(folderUrl(folder.path()));
    Recorded recorded;
    BrowserMenu menu(browser, recorded.actions(), [] { return QList<QUrl>{}; });
    const QList<BrowserItem> shown = browser.shown();
    ASSERT_EQ(names(shown), (QStringList{u"Sub"_s, u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
    // Given out of order on purpose: a set of URLs keeps no order, so the order of the targets has
    // to come from the shown items.
    browser.setSelection({shown[3].url, shown[0].url, shown[1].url});

    struct Case
    {
        QString action;
        int on;
        QString call;
    };
    const QString path = folder.path();
    // With Sub, a.txt and c.txt selected, acting on a.txt copies three paths, while b.txt, outside
    // the selection, stands alone. Rename and sort pass over Sub. Looking goes through every shown
    // file but no folder, and the file manager gets the folder around a file, or the folder
    // itself. Copied paths have no trailing slash and no final line break.
    const QList<Case> cases{
        {u"copyPath"_s, 1, u"copy "_s + path + u"/Sub\n"_s + path + u"/a.txt\n"_s + path + u"/c.txt"_s},
        {u"copyPath"_s, 2, u"copy "_s + path + u"/b.txt"_s},
        {u"smartRename"_s, 3, u"rename a.txt,c.txt"_s},
        {u"sort"_s, 1, u"sort a.txt,c.txt"_s},
        {u"sortFolder"_s, 0, u"sort Sub"_s},
        {u"lookHere"_s, 2, u"look b.txt among a.txt,b.txt,c.txt"_s},
        {u"openInApp"_s, 2, u"app b.txt"_s},
        {u"open"_s, 0, u"open Sub"_s},
        {u"fileManager"_s, 2, u"show "_s + path},
        {u"fileManager"_s, 0, u"show "_s + path + u"/Sub"_s},
        {u"trash"_s, 0, u"trash Sub,a.txt,c.txt"_s},
        {u"nonsense"_s, 0, {}},
    };
    for (const Case &c : cases) {
        // Cleared each time, so the comparison also shows that one trigger makes exactly one call,
        // or none for an unknown action.
        recorded.calls.clear();
        menu.trigger(c.action, shown[c.on].url);
        EXPECT_EQ(recorded.calls, c.call.isEmpty() ? QStringList{} : QStringList{c.call}) << c.action.toStdString();
    }
    // The menu never changes the selection.
    EXPECT_EQ(browser.selection().size(), 3);
    const QVariantList entries = menu.entriesFor(shown[2].url);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first().toMap().value(u"text"_s), u"Open in Its App"_s);
    // A URL that isn't among the items shown gets no menu.
    EXPECT_TRUE(menu.entriesFor(folderUrl(u"/nowhere"_s)).isEmpty());
}

TEST(BrowserMenu, CopyPathPutsOneLinePerTargetOnTheClipboard)
{
    const test::TempFolder folder;
    folder.write(u"p1"_s);
    folder.write(u"p2"_s);
    const test::TempFolder profile;
    AppModel model(AppModel::Services::test(profile.path()));
    Browser browser(folderUrl(QDir::homePath()), model.profile().defaults);
    QSignalSpy listed(&browser, &Browser::listed);
    browser.go(folderUrl(folder.path()));
    ASSERT_TRUE(listed.wait(test::patience()));
    const QList<BrowserItem> shown = browser.shown();
    browser.setSelection({shown[0].url, shown[1].url});
    // This menu is wired to the model's real services instead of recorded actions, so the copied
    // text goes to the actual clipboard.
    const std::unique_ptr<BrowserMenu> menu(BrowserMenu::make(
        model.watchedFolders(), model.closerLooks(), model.sortRuns(), model.renameInPlace(), browser, nullptr));
    // Puts a known other text there first, so a text left from earlier can't make the check pass.
    QGuiApplication::clipboard()->setText(u"before"_s);
    menu->trigger(u"copyPath"_s, shown[1].url);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), folder.filePath(u"p1"_s) + u'\n' + folder.filePath(u"p2"_s));
}

// Covers three situations: a file manager that answers on the bus, a bus where nobody does, and no
// bus at all. In the first the folder goes to that manager; in the others xdg-open is started,
// unless this application is itself the default viewer, when nothing is started.
TEST(FileManager, AsksTheDesktopsFileManagerElseXdgOpenButNeverThisApplication)
{
    const test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    const QUrl folder = folderUrl(u"/srv/Papers and more"_s);
    {
        // The fake manager lives only inside this block. It has to be gone before the next part,
        // which needs a bus where nobody answers.
        test::FakeFileManager manager(bus.connect(u"manager"_s));
        QSignalSpy shown(&manager, &test::FakeFileManager::shown);
        test::FileManagerFallback fallback;
        FileManager::showFolder(folder, fallback.services(bus.connect(u"asking"_s), false));
        ASSERT_TRUE(shown.wait(test::patience()));
        // The folder travels as a file URL with its spaces encoded and its trailing slash kept.
        EXPECT_EQ(shown[0][0].toStringList(), QStringList{u"file:///srv/Papers%20and%20more/"_s});
        EXPECT_TRUE(fallback.started.isEmpty());
    }
    for (const bool quillory : {false, true}) {
        test::FileManagerFallback fallback;
        // When nothing is to be started there is no start to wait for, so the fallback's own
        // signal marks the moment the decision has been made.
        QSignalSpy decided(&fallback, &test::FileManagerFallback::decided);
        FileManager::showFolder(folder,
                                fallback.services(bus.connect(u"nobody"_s + QString::number(quillory)), quillory));
        ASSERT_TRUE(decided.wait(test::patience()));
        EXPECT_EQ(fallback.started,
                  quillory ? QStringList{} : QStringList{u"xdg-open file:///srv/Papers%20and%20more/"_s});
    }
    test::FileManagerFallback offline;
    // A QDBusConnection made from a name nobody has registered is simply not connected. There is
    // no reply to wait for, so xdg-open has to be started before showFolder returns, and it is
    // checked straight away.
    FileManager::showFolder(folder, offline.services(QDBusConnection(u"not connected"_s), false));
    EXPECT_EQ(offline.started, QStringList{u"xdg-open file:///srv/Papers%20and%20more/"_s});
}

} // namespace
