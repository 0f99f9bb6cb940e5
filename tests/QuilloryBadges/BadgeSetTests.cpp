// The badge set read from the history file, the links of the file manager's commands, and the watch that tells of a
// new history.
#include "BadgeLink.h"
#include "BadgeSet.h"
#include "HistoryWatch.h"
#include "MainLoopWaits.h"

#include "History/HistoryFile.h"
#include "Model/HistoryNotice.h"
#include "Records/QuilloryLink.h"
#include "Support/HistoryEntries.h"
#include "Support/PrivateBus.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>

using namespace pellam;
using namespace pellam::badges;
using namespace Qt::Literals::StringLiterals;

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Writes `text` beside `path` and renames it over, as the application saves.
void replace(const QString &path, const QByteArray &text)
{
    // Written in the same folder, because a rename replaces a file in one step only within one
    // file system.
    QFile file(path + u".new"_s);
    // An ASSERT in a helper leaves just the helper. The calling test goes on and fails later,
    // where the expected change doesn't show.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text), text.size());
    // Closing writes out what is still buffered. Renamed before that, the file could be seen cut
    // short.
    file.close();
    // std::rename() replaces an existing file, whereas QFile::rename() refuses to.
    ASSERT_EQ(std::rename(qPrintable(file.fileName()), qPrintable(path)), 0);
}

} // namespace

// The history file's edge cases: what is badged, and which texts void the whole reading.
TEST(BadgeSetReading, TakesTheLiveDestinationsOfAWholeValidFile)
{
    struct Case
    {
        const char *what;
        const char *json;
        // No value means that the text is void as a whole; an empty set means a valid history with
        // nothing to badge. A reload must keep the two apart, since the first leaves the old
        // badges standing.
        std::optional<SortedPaths> sorted;
    };
    // One live entry is enough to badge a path, whether an undone entry for it comes before or
    // after. A destination that isn't a usable file URL is skipped alone, as is one with an
    // escaped slash, which would decode to another path. A missing or wrongly typed field voids
    // everything, including the good entries before it.
    const Case cases[] = {
        {"percent escapes decoded", R"([{"to":"file:///Users/me/My%20Files/a%20b.pdf","undone":false}])",
         SortedPaths{"/Users/me/My Files/a b.pdf"}},
        {"non-ASCII escapes", R"([{"to":"file:///home/me/Caf%C3%A9/%E6%9D%B1.txt","undone":false}])",
         SortedPaths{"/home/me/Café/東.txt"}},
        {"undone entry alone", R"([{"to":"file:///home/me/a.pdf","undone":true}])", SortedPaths{}},
        {"undone and live for one path",
         R"([{"to":"file:///home/me/a.pdf","undone":true},{"to":"file:///home/me/a.pdf","undone":false}])",
         SortedPaths{"/home/me/a.pdf"}},
        {"live then undone for one path",
         R"([{"to":"file:///home/me/a.pdf","undone":false},{"to":"file:///home/me/a.pdf","undone":true}])",
         SortedPaths{"/home/me/a.pdf"}},
        {"extra keys ignored",
         R"([{"id":"X","to":"file:///home/me/a.pdf","from":3,"undone":false,"summary":{"deep":[1,2]}}])",
         SortedPaths{"/home/me/a.pdf"}},
        {"dots and trailing slash standardized", R"([{"to":"file:///home/me/x/../Folder/./Inner/","undone":false}])",
         SortedPaths{"/home/me/Folder/Inner"}},
        {"letter case kept", R"([{"to":"file:///home/me/Scan.PDF","undone":false}])", SortedPaths{"/home/me/Scan.PDF"}},
        {"destinations that aren't file URLs skipped",
         R"([{"to":"https://example.com/a.pdf","undone":false},{"to":"not a url","undone":false},)"
         R"({"to":"file:///home/me/a%2Fb","undone":false},{"to":"file:///home/me/b.pdf","undone":false}])",
         SortedPaths{"/home/me/b.pdf"}},
        {"empty history", "[]", SortedPaths{}},
        {"element without undone", R"([{"to":"file:///home/me/a.pdf","undone":false},{"to":"file:///home/me/b.pdf"}])",
         std::nullopt},
        {"element without to", R"([{"undone":false}])", std::nullopt},
        {"undone not a Boolean", R"([{"to":"file:///home/me/a.pdf","undone":"false"}])", std::nullopt},
        {"to not a string", R"([{"to":["file:///home/me/a.pdf"],"undone":false}])", std::nullopt},
        {"element not an object", R"([{"to":"file:///home/me/a.pdf","undone":false},7])", std::nullopt},
        {"not an array", R"({"to":"file:///home/me/a.pdf","undone":false})", std::nullopt},
        {"cut short", R"([{"to":"file:///home/me/a.pdf","undone":false})", std::nullopt},
        {"empty text", "", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sortedPaths(c.json), c.sorted) << c.what;
}

TEST(BadgeSetReading, StandardizesPathsKeepingTheirCase)
{
    // None of these files has to exist: the path is worked out as text. For example, x/../y.pdf
    // loses both x and the dots, and a doubled slash becomes one.
    const std::pair<const char *, const char *> cases[] = {
        {"/home/me/a.pdf", "/home/me/a.pdf"},        {"/home/me/Folder/", "/home/me/Folder"},
        {"/home/me//x/./y.pdf", "/home/me/x/y.pdf"}, {"/home/me/x/../y.pdf", "/home/me/y.pdf"},
        {"/home/Me/Y.pdf", "/home/Me/Y.pdf"},
    };
    for (const auto &[path, standardized] : cases)
        EXPECT_EQ(standardizedPath(path), standardized) << path;
}

// The file the application writes, through its own writer: the live entries are badged, exactly as written.
TEST(BadgeSet, BadgesWhatTheApplicationWrote)
{
    const test::TempFolder folder;
    QList<HistoryEntry> entries = test::makeEntries(3);
    // The middle entry, file 2, is marked as put back, so files 1 and 3 remain.
    entries[1].undone = true;
    const QString path = folder.write(u"history.json"_s, historyFileText(entries, historyFileLimit));
    BadgeSet badges(utf8(path));
    const std::vector<std::string> changed = badges.reload();

    // Compared as sets, so the test doesn't depend on the order in which reload() lists the
    // changes.
    EXPECT_EQ(SortedPaths(changed.begin(), changed.end()),
              (SortedPaths{"/home/ann/Documents/file 1.pdf", "/home/ann/Documents/file 3.pdf"}));
    // The asked path is standardized before the lookup, so the form with a dot is found too. After
    // that the whole path must match: neither the folder nor the file name alone counts.
    const std::pair<const char *, bool> asked[] = {
        {"/home/ann/Documents/file 1.pdf", true},        {"/home/ann/Documents/./file 1.pdf", true},
        {"/home/ann/Documents/file 2.pdf", false},       // put back
        {"/home/ann/Downloads/file 1.pdf", false},       // where it came from
        {"/home/ann/documents/file 1.pdf", false},       // other letter case
        {"/home/ann/Documents/Moved/file 1.pdf", false}, // moved away after the sort
    };
    for (const auto &[file, sorted] : asked)
        EXPECT_EQ(badges.isSorted(file), sorted) << file;
}

// A reload gives what came and went; one that can't read or decode the file keeps the set whole.
TEST(BadgeSet, ReloadsWholeOrNotAtAll)
{
    const test::TempFolder folder;
    const QString path = folder.filePath(u"history.json"_s);
    BadgeSet badges(utf8(path));
    EXPECT_TRUE(badges.reload().empty()) << "no file: no badges";
    EXPECT_FALSE(badges.isSorted("/home/me/a.pdf"));

    replace(path, R"([{"to":"file:///home/me/a.pdf","undone":false},{"to":"file:///home/me/b.pdf","undone":false}])");
    EXPECT_EQ(badges.reload().size(), 2u);

    // This file lists a and c, but c lacks its undone field. Were the valid part taken, b would
    // lose its badge; instead the set stays at a and b, and no change is reported.
    replace(path, R"([{"to":"file:///home/me/a.pdf","undone":false},{"to":"file:///home/me/c.pdf"}])");
    EXPECT_TRUE(badges.reload().empty()) << "an element without undone voids the file";
    EXPECT_TRUE(badges.isSorted("/home/me/b.pdf"));
    replace(path, "[{");
    EXPECT_TRUE(badges.reload().empty());
    // A file that disappears later is treated as unreadable and keeps the badges, although a
    // missing file at the start gives none.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(badges.reload().empty());
    EXPECT_TRUE(badges.isSorted("/home/me/a.pdf") && badges.isSorted("/home/me/b.pdf"));

    replace(path, R"([{"to":"file:///home/me/a.pdf","undone":false},{"to":"file:///home/me/b.pdf","undone":true},)"
                  R"({"to":"file:///home/me/c.pdf","undone":false}])");
    const std::vector<std::string> changed = badges.reload();
    // The set goes from a and b to a and c. So b is reported because it left and c because it
    // came, while a stayed and is not listed. Callers have to ask isSorted() to learn which way a
    // path changed.
    EXPECT_EQ(SortedPaths(changed.begin(), changed.end()), (SortedPaths{"/home/me/b.pdf", "/home/me/c.pdf"}));
    EXPECT_TRUE(badges.reload().empty()) << "the same file again changes nothing";
    EXPECT_TRUE(badges.isSorted("/home/me/a.pdf"));
    EXPECT_FALSE(badges.isSorted("/home/me/b.pdf"));
    EXPECT_TRUE(badges.isSorted("/home/me/c.pdf"));
}

TEST(BadgeSet, FindsTheHistoryInTheSupportFolder)
{
    // The environment is shared by the whole process, so the old value is put back at the end. The
    // checks between are EXPECTs, which don't leave the test early and skip that.
    const QByteArray kept = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/data/me");
    EXPECT_EQ(historyFile(), "/data/me/Pellam/history.json");
    // A relative value is ignored, as the XDG rules for base folders ask, and the default below
    // the home folder is used.
    qputenv("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(historyFile(), utf8(QDir::homePath()) + "/.local/share/Pellam/history.json");
    qputenv("XDG_DATA_HOME", kept);
}

// The module's own link builder gives the application's links, and what it leaves unescaped reads back unchanged.
TEST(BadgeLink, MatchesTheApplicationsLinks)
{
    // Each path holds something a link may have to escape: a space, a hash, an ampersand or
    // letters outside ASCII. The last one has no file extension.
    const QString paths[] = {u"/home/me/Downloads/scan 1.pdf"_s, u"/home/me/Bills #3.pdf"_s,
                             u"/home/me/Tom & Jerry.txt"_s, u"/home/me/Café/東京 ß.png"_s, u"/home/me/Some Folder"_s};
    // Goes through every action the application knows, so a new one is compared without a change
    // here.
    for (const QuilloryLink::Action action : QuilloryLink::Action::allCases()) {
        for (const QString &path : paths) {
            EXPECT_EQ(makeLink(utf8(action.rawValue()), {utf8(path)}),
                      utf8(*QuilloryLink::make(action, {FileUrl::fromPath(path)})))
                << utf8(path);
        }
        // Several files become repeated path fields in the order given.
        EXPECT_EQ(makeLink(utf8(action.rawValue()), {utf8(paths[0]), utf8(paths[2])}),
                  utf8(*QuilloryLink::make(action, {FileUrl::fromPath(paths[0]), FileUrl::fromPath(paths[2])})));
    }
    EXPECT_EQ(makeLink("rename-now", {"/Users/me/Downloads/scan 1.pdf"}),
              "quillory://rename-now?path=/Users/me/Downloads/scan%201.pdf");
    // Without files there is nothing to act on, so no link is made.
    EXPECT_EQ(makeLink("sort", {}), std::nullopt);

    // Of these marks just the percent sign is escaped: o%p becomes o%25p. The plus stays as it is
    // and must be read back as a plus, not as a space. In the second path the ampersand is
    // escaped, because a bare one would begin a new field.
    const QString marks = u"/home/me/a+b=c:d@e?f!g$h'i(j)k*l,m;n~o%p.pdf"_s;
    const std::optional<std::string> link = makeLink("sort", {utf8(marks), utf8(paths[2])});
    // The link is dereferenced below, so an empty optional has to end the test here.
    ASSERT_TRUE(link);
    EXPECT_EQ(
        *link,
        "quillory://sort?path=/home/me/a+b=c:d@e?f!g$h'i(j)k*l,m;n~o%25p.pdf&path=/home/me/Tom%20%26%20Jerry.txt");
    const std::optional<QuilloryLink::Request> read = QuilloryLink::read(QString::fromStdString(*link));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->action, QuilloryLink::Action::sort);
    EXPECT_EQ(read->files, (QList<FileUrl>{FileUrl::fromPath(marks), FileUrl::fromPath(paths[2])}));
}

// The application's notice, from another connection, and a new file renamed over the old one each tell the watch.
TEST(HistoryWatch, HearsTheNoticeAndSeesTheFileReplaced)
{
    const test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    // A connection of the test's own rather than GLib's shared one. The message bus flag makes it
    // introduce itself to the bus, which it needs before it can receive signals there.
    GDBusConnection *connection =
        g_dbus_connection_new_for_address_sync(qPrintable(bus.address()),
                                               GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                               nullptr, nullptr, nullptr);
    ASSERT_NE(connection, nullptr);
    const test::TempFolder folder;
    const QString file = folder.filePath(u"Pellam/history.json"_s);
    // The folder is made but not the file, so the watch starts while there is no history yet.
    ASSERT_TRUE(QDir().mkpath(folder.filePath(u"Pellam"_s)));
    int told = 0;
    {
        // The watch lives in its own block, so it is gone before the connection is closed. Its
        // callback writes to the counter, which is declared outside and outlives it.
        const HistoryWatch watch(connection, utf8(file), [&told] { ++told; });
        // The bus takes the messages of one connection in order, so once this is answered, what
        // the watch sent before it has been handled. A notice posted earlier could be missed.
        ASSERT_TRUE(test::roundTrip(connection));

        HistoryNotice::post(bus.connect(u"application"_s));
        EXPECT_TRUE(test::runUntil([&told] { return told == 1; }));

        // Counts afresh, so that the notice above can't pass for the file change.
        told = 0;
        replace(file, "[]");
        // Any number above zero will do, since writing the new file and renaming it can raise more
        // than one event.
        EXPECT_TRUE(test::runUntil([&told] { return told > 0; }));
    }
    // Closing ends the link to the bus, but the test still holds its reference and has to give it
    // up as well.
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
}
