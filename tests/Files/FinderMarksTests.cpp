// File tags and comments written to and read back from real files' extended attributes.
#include "Files/FinderMarks.h"
#include "Platform/ExtendedAttributes.h"
#include "Support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace pellam;
using pellam::test::TempFolder;

namespace {

constexpr const char *tagsAttribute = "user.xdg.tags";
constexpr const char *commentAttribute = "user.xdg.comment";

class FinderMarksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = TempFolder::withUserAttributes();
        if (!folder)
            GTEST_SKIP()
                << "No temporary folder here keeps user extended attributes; tags and comments can't be tried.";
        file = FileUrl::fromPath(folder->write(QStringLiteral("bill.pdf"), "%PDF"));
    }

    // Puts raw attribute bytes on the file, as another program might have written them.
    void store(const char *name, const QByteArray &value) const { ASSERT_TRUE(xattr::set(file.path(), name, value)); }
    std::optional<QByteArray> stored(const char *name) const { return xattr::get(file.path(), name); }

    std::optional<TempFolder> folder;
    FileUrl file;
};

} // namespace

TEST_F(FinderMarksTest, AddedTagsGoAfterTheExistingOnesAndRepeatsWriteNothing)
{
    store(tagsAttribute, "Work,,Paid");
    EXPECT_EQ(FinderMarks::tags(file), (QStringList{QStringLiteral("Work"), QStringLiteral("Paid")}));

    EXPECT_FALSE(FinderMarks::addTag(QStringLiteral("Work"), file));
    EXPECT_EQ(stored(tagsAttribute), QByteArray("Work,,Paid")) << "a tag the file carries is not written again";

    EXPECT_TRUE(FinderMarks::addTag(QStringLiteral("Done"), file));
    EXPECT_EQ(stored(tagsAttribute), QByteArray("Work,Paid,Done"));
}

TEST_F(FinderMarksTest, TagNamesCompareCanonicallyWithLetterCase)
{
    const QString composed = QString::fromUtf8("R\u00E9sum\u00E9");
    const QString decomposed = QString::fromUtf8("Re\u0301sume\u0301");
    ASSERT_TRUE(FinderMarks::addTag(QStringLiteral("Work"), file));
    ASSERT_TRUE(FinderMarks::addTag(composed, file));

    EXPECT_TRUE(FinderMarks::addTag(QStringLiteral("work"), file));
    EXPECT_FALSE(FinderMarks::addTag(decomposed, file));
    EXPECT_EQ(FinderMarks::tags(file), (QStringList{QStringLiteral("Work"), composed, QStringLiteral("work")}));

    FinderMarks::removeTag(decomposed, file);
    EXPECT_EQ(FinderMarks::tags(file), (QStringList{QStringLiteral("Work"), QStringLiteral("work")}));
}

TEST_F(FinderMarksTest, RemovingTagsKeepsTheRestAndTheLastTakesTheAttribute)
{
    store(tagsAttribute, "Work,Paid,Work,Done");

    FinderMarks::removeTag(QStringLiteral("Work"), file);
    EXPECT_EQ(stored(tagsAttribute), QByteArray("Paid,Done"));

    FinderMarks::removeTag(QStringLiteral("Paid"), file);
    FinderMarks::removeTag(QStringLiteral("Done"), file);
    EXPECT_TRUE(FinderMarks::tags(file).isEmpty());
    EXPECT_FALSE(xattr::userNames(file.path()).contains(QString::fromLatin1(tagsAttribute)));
}

TEST_F(FinderMarksTest, RemovingATagTheFileDoesNotCarryWritesNothing)
{
    store(tagsAttribute, "Work,,Paid");
    FinderMarks::removeTag(QStringLiteral("Done"), file);
    FinderMarks::removeTag(QStringLiteral("work"), file);
    EXPECT_EQ(stored(tagsAttribute), QByteArray("Work,,Paid"));
}

TEST_F(FinderMarksTest, NamesTheCommaSeparatedFormCannotHoldAreRefused)
{
    store(tagsAttribute, "Work");
    EXPECT_FALSE(FinderMarks::addTag(QStringLiteral("Bills, 2024"), file));
    EXPECT_FALSE(FinderMarks::addTag(QString(), file));
    EXPECT_EQ(stored(tagsAttribute), QByteArray("Work"));
}

TEST_F(FinderMarksTest, ATagAttributeThatIsNotTextReadsAsNoneAndIsReplaced)
{
    store(tagsAttribute, QByteArray("\xFF\xFE", 2));
    EXPECT_TRUE(FinderMarks::tags(file).isEmpty());
    EXPECT_TRUE(FinderMarks::addTag(QStringLiteral("Paid"), file));
    EXPECT_EQ(stored(tagsAttribute), QByteArray("Paid"));
}

TEST_F(FinderMarksTest, CommentsAreWrittenOnlyWhereNoneIsThere)
{
    const QString summary = QString::fromUtf8("Electricity bill, \u20AC84.20, due 3 June");
    EXPECT_EQ(FinderMarks::comment(file), std::nullopt);

    EXPECT_TRUE(FinderMarks::addComment(summary, file));
    EXPECT_EQ(FinderMarks::comment(file), summary);
    EXPECT_EQ(stored(commentAttribute), summary.toUtf8());

    EXPECT_FALSE(FinderMarks::addComment(QStringLiteral("Another"), file));
    EXPECT_EQ(FinderMarks::comment(file), summary);

    FinderMarks::removeComment(file);
    EXPECT_EQ(FinderMarks::comment(file), std::nullopt);
    FinderMarks::removeComment(file);
}

TEST_F(FinderMarksTest, AnEmptyCommentIsNoCommentAndMayBeReplaced)
{
    store(commentAttribute, QByteArray());
    EXPECT_EQ(FinderMarks::comment(file), std::nullopt);
    EXPECT_TRUE(FinderMarks::addComment(QStringLiteral("Paid"), file));
    EXPECT_EQ(FinderMarks::comment(file), QStringLiteral("Paid"));
}

TEST_F(FinderMarksTest, MarksGoThroughALinkToItsFile)
{
    const QString link = folder->filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(file.path(), link));

    EXPECT_TRUE(FinderMarks::addTag(QStringLiteral("Paid"), FileUrl::fromPath(link)));
    EXPECT_TRUE(FinderMarks::addComment(QStringLiteral("Water"), FileUrl::fromPath(link)));
    EXPECT_EQ(FinderMarks::tags(file), QStringList{QStringLiteral("Paid")});
    EXPECT_EQ(FinderMarks::comment(file), QStringLiteral("Water"));
}

TEST(FinderMarks, AMissingFileHasNoMarksAndTakesNone)
{
    const TempFolder folder;
    const FileUrl missing = FileUrl::fromPath(folder.filePath(QStringLiteral("gone.pdf")));
    EXPECT_TRUE(FinderMarks::tags(missing).isEmpty());
    EXPECT_EQ(FinderMarks::comment(missing), std::nullopt);
    EXPECT_FALSE(FinderMarks::addTag(QStringLiteral("Paid"), missing));
    EXPECT_FALSE(FinderMarks::addComment(QStringLiteral("Water"), missing));
    FinderMarks::removeTag(QStringLiteral("Paid"), missing);
    FinderMarks::removeComment(missing);
    EXPECT_FALSE(QFile::exists(missing.path()));
}
