/*
 * Checks how a sidebar choice is turned into text and read back, and what a new folder state and
 * the list of proposal families hold. `textForm` writes the text and `saved` reads it against the
 * watched folders, so the same text can give a page or nothing. The tests share two constant
 * folders and can run in any order.
 */
#include "Model/FolderState.h"
#include "Model/ProposalFamilies.h"
#include "Model/SidebarItem.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

const FileUrl downloads = FileUrl::fromPath(u"/home/ada/Downloads"_s);
// The colon and the space in the name show that only the first colon of a saved text separates
// "folder" from the path.
const FileUrl odd = FileUrl::fromPath(u"/home/ada/Notes: 2024"_s);

} // namespace

TEST(SidebarItem, TextFormsReadBackOnlyWhileTheFolderIsWatched)
{
    using Page = SidebarItem::Page;
    // The odd folder stands first, so finding Downloads takes more than picking the first one.
    const QList<FileUrl> folders{odd, downloads};
    struct Case
    {
        std::optional<QString> text;
        std::optional<SidebarItem> page;
    };
    // Page names have to match in case as well: "browse" is read and "Browse" is not. A folder's
    // text needs the path of a watched folder, so Desktop gives nothing.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {u"folder:/home/ada/Downloads"_s, SidebarItem::folderPage(downloads)},
        {u"folder:/home/ada/Notes: 2024"_s, SidebarItem::folderPage(odd)},
        {u"folder:"_s, std::nullopt},
        {u"folder:/home/ada/Desktop"_s, std::nullopt},
        {u"browse"_s, SidebarItem::page(Page::browse)},
        {u"Browse"_s, std::nullopt},
        {u"fileMap"_s, SidebarItem::page(Page::fileMap)},
        {u"cleanup"_s, SidebarItem::page(Page::cleanup)},
        {u"folder"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const auto &[text, page] : cases)
        EXPECT_EQ(SidebarItem::saved(text, folders), page) << text.value_or(u"(none)"_s).toStdString();
    // The text that was read above gives nothing once Downloads is no longer watched.
    EXPECT_EQ(SidebarItem::saved(u"folder:/home/ada/Downloads"_s, {odd}), std::nullopt);

    for (const auto &item : {SidebarItem::folderPage(odd), SidebarItem::page(Page::insights),
                             SidebarItem::page(Page::overview), SidebarItem::page(Page::history)})
        EXPECT_EQ(SidebarItem::saved(item.textForm(), folders), item) << item.textForm().toStdString();
    EXPECT_EQ(SidebarItem::folderPage(downloads).textForm(), u"folder:/home/ada/Downloads"_s);
}

TEST(SidebarItem, FolderPagesAreEqualByTheirFolder)
{
    const auto a = SidebarItem::folderPage(downloads);
    // A slash at the end makes no difference to which folder is meant.
    EXPECT_EQ(a, SidebarItem::folderPage(FileUrl::fromPath(u"/home/ada/Downloads/"_s)));
    // Equal items must hash alike, or a hash table would fail to find them.
    EXPECT_EQ(qHash(a), qHash(SidebarItem::folderPage(downloads)));
    EXPECT_NE(a, SidebarItem::folderPage(odd));
    EXPECT_NE(a, SidebarItem::page(SidebarItem::Page::browse));
}

TEST(FolderState, AFreshStateHoldsNothing)
{
    const FolderState state;
    EXPECT_TRUE(state.proposals.isEmpty() && state.pending.isEmpty() && state.sphere.isEmpty());
    EXPECT_TRUE(state.sorted.isEmpty() && state.groups.isEmpty() && state.seen.isEmpty() && state.edited.isEmpty());
    EXPECT_FALSE(state.scanning || state.sorting);
    EXPECT_EQ(state.done + state.total + state.alreadyPellam + state.waitingBeyond + state.listedCount +
                  state.duplicates + state.closerLeft,
              0);
    EXPECT_EQ(state.error, std::nullopt);
}

TEST(ProposalFamilies, DefaultFoldersAndEventsEachOnce)
{
    const auto &families = ProposalFamilies::families();
    EXPECT_TRUE(families.contains(u"Events"_s));
    EXPECT_TRUE(families.contains(u"Finance"_s));
    EXPECT_TRUE(families.contains(u"Documents"_s));
    // A set, so categories that share a folder count once.
    QSet<QString> named;
    for (const FileCategory category : FileCategory::allCases()) {
        if (const auto folder = category.folderName())
            named.insert(*folder);
    }
    // Events is added only if no category names it: with eight names and no Events among them,
    // nine families are expected. A family listed twice would make the size too large.
    EXPECT_EQ(families.size(), named.size() + (named.contains(u"Events"_s) ? 0 : 1));
}
