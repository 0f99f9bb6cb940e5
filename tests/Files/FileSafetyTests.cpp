// Project, code and placeholder guards over real folders.
#include "Files/FileSafety.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Entries ending in "/" are made as folders, others as empty files.
FileUrl folderHolding(const test::TempFolder &temp, const QString &name, const QStringList &entries)
{
    // The returned URL points inside temp, so the caller's TempFolder has to outlive every check
    // made on it.
    const QString folder = temp.filePath(name);
    QDir().mkpath(folder);
    for (const QString &entry : entries) {
        // mkpath creates missing parents too, so "inner/.git/" yields both levels from one entry.
        if (entry.endsWith(u'/'))
            QDir().mkpath(folder + u'/' + entry);
        else
            temp.write(name + u'/' + entry);
    }
    return FileUrl::fromPath(folder);
}

// Hands out the same names in order and counts how many were read.
class CountingFolder final : public FileSystem
{
public:
    explicit CountingFolder(QStringList names) : m_names(std::move(names)) {}
    // Mutable because readFolder is const, yet each call has to add to the count. The count is
    // never reset, so a test needs a fresh object for each figure it checks.
    mutable int read = 0;

    // Reports no status for any path, so a check passed this folder can only reach a positive
    // answer from names.
    std::optional<FileStatus> status(const FileUrl &, Links) const override { return std::nullopt; }
    bool isReadable(const FileUrl &) const override { return true; }
    bool readFolder(const FileUrl &, const std::function<bool(const QString &)> &visit) const override
    {
        for (const QString &name : m_names) {
            // Counted before the visit, so the name that makes the visitor stop is included in the
            // total.
            ++read;
            if (!visit(name))
                break;
        }
        // An early stop by the visitor still counts as a successful read.
        return true;
    }
    QByteArray firstBytes(const FileUrl &, int) const override { return {}; }
    std::optional<QByteArray> extendedAttribute(const FileUrl &, const char *, Links) const override
    {
        return std::nullopt;
    }
    FileTime now() const override { return {}; }

private:
    QStringList m_names;
};

} // namespace

TEST(FileSafety, ProjectsAndCodeByTheFolderEntries)
{
    const struct
    {
        const char *label;
        QStringList entries;
        // In these rows a project is always code as well, but not the reverse: a lone Makefile
        // gives false, true.
        bool project, code;
    } rows[] = {
        {"make file alone", {u"Makefile"_s, u"notes.txt"_s}, false, true},
        {"marker and source folder", {u"package.json"_s, u"src/"_s}, true, true},
        {"judged by name, not kind", {u"src"_s, u"package.json/"_s}, true, true},
        {"source folder in the wrong case", {u"package.json"_s, u"Src/"_s}, false, true},
        {"repository", {u".git/"_s, u"a.pdf"_s}, true, true},
        {"sure marker folder", {u"node_modules/"_s}, true, true},
        {"project bundle", {u"App.xcodeproj/"_s}, true, true},
        {"bundle extension in any case", {u"Toy.PlayGround/"_s}, true, true},
        {"marker one level down", {u"inner/.git/"_s, u"notes.txt"_s}, false, false},
        {"plain files", {u"a.pdf"_s, u"src/"_s, u"lib/"_s}, false, false},
        {"empty", {}, false, false},
    };
    const test::TempFolder temp;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        // The label doubles as the folder's name, so labels must be unique and must not count as
        // code by themselves, as a name like "node_modules" would.
        const FileUrl folder = folderHolding(temp, QString::fromUtf8(row.label), row.entries);
        EXPECT_EQ(FileSafety::isProject(folder), row.project);
        EXPECT_EQ(FileSafety::isCode(folder), row.code);
        // leavesAlone is held to the code column, so a folder that is code but no project is still
        // left alone.
        EXPECT_EQ(FileSafety::leavesAlone(folder), row.code);
    }
}

TEST(FileSafety, CodeByTheItemsOwnName)
{
    const test::TempFolder temp;
    // The contents here are harmless or absent, so a true result can only come from the folder's
    // own name.
    EXPECT_TRUE(FileSafety::isCode(folderHolding(temp, u"node_modules"_s, {u"a.txt"_s})));
    EXPECT_TRUE(FileSafety::isCode(folderHolding(temp, u"Kit.swiftpm"_s, {})));
    EXPECT_TRUE(FileSafety::isCode(folderHolding(temp, u"__pycache__"_s, {})));
    EXPECT_FALSE(FileSafety::isCode(folderHolding(temp, u"Photos"_s, {u"a.jpg"_s})));
}

TEST(FileSafety, MissingPathsAndFiles)
{
    const test::TempFolder temp;
    const FileUrl missing = FileUrl::fromPath(temp.filePath(u"gone"_s));
    EXPECT_FALSE(FileSafety::isProject(missing));
    EXPECT_FALSE(FileSafety::isCode(missing));
    EXPECT_FALSE(FileSafety::isPlaceholder(missing));
    // Nothing exists at these two paths, not even the parent, so the name alone decides; the
    // second also shows that the extension's case is ignored.
    EXPECT_TRUE(FileSafety::isCode(missing.appending(u"venv"_s)));
    EXPECT_TRUE(FileSafety::isCode(missing.appending(u"App.XcodeProj"_s)));

    // A Makefile inside a folder makes that folder code, but the file itself is neither code nor
    // project.
    const FileUrl file = FileUrl::fromPath(temp.write(u"Makefile"_s, "all:\n"));
    EXPECT_FALSE(FileSafety::isProject(file));
    EXPECT_FALSE(FileSafety::isCode(file));
    EXPECT_FALSE(FileSafety::isPlaceholder(file));
}

TEST(FileSafety, ProjectTestStopsAtTheFirstDecisiveName)
{
    QStringList names{u"."_s, u".."_s, u"README.md"_s, u".git"_s};
    for (int i = 0; i < 1000; ++i)
        names.append(u"file %1.txt"_s.arg(i));
    const CountingFolder sure(names);
    EXPECT_TRUE(FileSafety::isProject(FileUrl::fromPath(u"/repo"_s), sure));
    // ".", "..", "README.md" and ".git" make four reads; the 1000 names after them must stay
    // unread.
    EXPECT_EQ(sure.read, 4);

    // Cargo.toml is not enough alone: the answer comes once "src" is seen as the third name,
    // leaving the last two unread.
    const CountingFolder pair({u"Cargo.toml"_s, u"notes"_s, u"src"_s, u"more"_s, u"and more"_s});
    EXPECT_TRUE(FileSafety::isProject(FileUrl::fromPath(u"/crate"_s), pair));
    EXPECT_EQ(pair.read, 3);
}

TEST(FileSafety, LowercasedExtension)
{
    // Only the part after the last dot counts, so "archive.tar.GZ" gives "gz". A leading dot, as
    // in ".bashrc", or a trailing one gives an empty extension.
    const struct
    {
        const char *name, *extension;
    } rows[] = {
        {"a.PDF", "pdf"}, {"archive.tar.GZ", "gz"}, {"Makefile", ""}, {".bashrc", ""}, {"trailing.", ""}, {"..", ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(FileSafety::lowercasedExtension(QString::fromUtf8(row.name)), QString::fromUtf8(row.extension))
            << row.name;
}
