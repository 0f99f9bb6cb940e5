// Relative folder paths from rules and file contents: cleaned part by part, never leaving the folder they start in.
#include "Foundation/FolderPath.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks how relative folder text from outside becomes a list of clean parts, and how those parts
// are joined below a root folder. The first test shows what plain appending does with "..", and
// the second runs one table through FolderPath::parts and then FolderPath::under. The two calls
// must agree: no parts means no folder, otherwise the folder is the root followed by the parts.
const FileUrl watched = FileUrl::fromPath(u"/home/ann/Downloads"_s);

bool inside(const FileUrl &folder, const FileUrl &root)
{
    // The added slash keeps a sibling such as /home/ann/Downloads2 from counting as inside, and
    // the root itself does not count either.
    return folder.path().startsWith(root.path() + u'/');
}

} // namespace

// Appending a whole path climbs out of the folder; that is why outside paths go through FolderPath.
TEST(FolderPath, AppendingDotDotWouldLeaveTheFolder)
{
    EXPECT_EQ(watched.appending(u".."_s), FileUrl::fromPath(u"/home/ann"_s));
    EXPECT_EQ(watched.appending(u"../../etc"_s), FileUrl::fromPath(u"/home/etc"_s));
    // The first ".." undoes Finance and the second leaves Downloads, which gives /home/ann/.ssh.
    EXPECT_FALSE(inside(watched.appending(u"Finance/../../.ssh"_s), watched));
}

TEST(FolderPath, PartsAreCleanedOneByOneAndDotPartsDropped)
{
    // A ".." is dropped and does not cancel the part before it: "Finance/../../.ssh" keeps
    // Finance, loses both dot parts and turns ".ssh" into "ssh".
    const struct
    {
        QString relative;
        QStringList parts;
    } rows[] = {
        {u"Finance/2024"_s, {u"Finance"_s, u"2024"_s}},
        {u"/Finance//Acme Corp/"_s, {u"Finance"_s, u"Acme Corp"_s}},
        {u"../../etc"_s, {u"etc"_s}},
        {u"Finance/../../.ssh"_s, {u"Finance"_s, u"ssh"_s}},
        {u"./Taxes/./2023"_s, {u"Taxes"_s, u"2023"_s}},
        {u" .. / . /Receipts"_s, {u"Receipts"_s}},
        {u"..\\..\\secret"_s, {u"secret"_s}},
        {u"Acme: Invoices"_s, {u"Acme - Invoices"_s}},
        {u"Trip <2024>?/\"Goa\""_s, {u"Trip 2024"_s, u"Goa"_s}},
        {u"CON/Bills"_s, {u"CON file"_s, u"Bills"_s}},
        {u"//..//: /"_s, {}},
        {u"..."_s, {}},
        {QString(), {}},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(FolderPath::parts(row.relative), row.parts) << row.relative.toStdString();
        const std::optional<FileUrl> folder = FolderPath::under(watched, row.relative);
        // Text without a usable part answers nothing rather than the root, so there is no folder
        // to compare below.
        if (row.parts.isEmpty()) {
            EXPECT_FALSE(folder.has_value()) << row.relative.toStdString();
            continue;
        }
        ASSERT_TRUE(folder.has_value()) << row.relative.toStdString();
        EXPECT_TRUE(inside(*folder, watched)) << folder->path().toStdString();
        EXPECT_EQ(*folder, FileUrl::fromPath(watched.path() + u'/' + row.parts.join(u'/')));
    }
}
