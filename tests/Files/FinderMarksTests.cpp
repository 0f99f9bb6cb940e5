// File tags and comments written to and read back from real files' extended attributes.
#include "Files/FinderMarks.h"
#include "Platform/ExtendedAttributes.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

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
        file = FileUrl::fromPath(folder->write(u"bill.pdf"_s, "%PDF"));
    }

    // Puts raw attribute bytes on the file, as another program might have written them.
    void store(const char *name, const QByteArray &value) const { ASSERT_TRUE(xattr::set(file, name, value)); }
    std::optional<QByteArray> stored(const char *name) const { return xattr::get(file, name); }

    std::optional<TempFolder> folder;
    FileUrl file;
};

} // namespace

TEST_F(FinderMarksTest, AddedTagsGoAfterTheExistingOnesAndRepeatsWriteNothing)
{
    store(tagsAttribute, "Work,,Paid");
    EXPECT_EQ(FinderMarks::tags(file), (QStringList{u"Work"_s, u"Paid"_s}));

    EXPECT_FALSE(FinderMarks::addTag(u"Work"_s, file));
    EXPECT_EQ(stored(tagsAttribute), QByteArray("Work,,Paid")) << "a tag the file carries is not written again";

    EXPECT_TRUE(FinderMarks::addTag(u"Done"_s, file));
    EXPECT_EQ(stored(tagsAttribute), QByteArray("Work,Paid,Done"));
}

TEST_F(FinderMarksTest, TagNamesCompareCanonicallyWithLetterCase)
{
    const QString composed = QString::fromUtf8("R\u00E9sum\u00E9");
    const QString decomposed = QString::fromUtf8("Re\u0301sume\u0301");
    ASSERT_TRUE(FinderMarks::addTag(u"Work"_s, file));
    ASSERT_TRUE(FinderMarks::addTag(composed, file));

    EXPECT_TRUE(FinderMarks::addTag(u"work"_s, file));
    EXPECT_FALSE(FinderMarks::addTag(decomposed, file));
    EXPECT_EQ(FinderMarks::tags(file), (QStringList{u"Work"_s, composed, u"work"_s}));

    FinderMarks::removeTag(decomposed, file);
    EXPECT_EQ(FinderMarks::tags(file), (QStringList{u"Work"_s, u"work"_s}));
}

TEST_F(FinderMarksTest, RemovingTagsKeepsTheRestAndTheLastTakesTheAttribute)
{
    store(tagsAttribute, "Work,Paid,Work,Done");

    FinderMarks::removeTag(u"Work"_s, file);
    EXPECT_EQ(stored(tagsAttribute), QByteArray("Paid,Done"));

    FinderMarks::removeTag(u"Paid"_s, file);
    FinderMarks::removeTag(u"Done"_s, file);
    EXPECT_TRUE(FinderMarks::tags(file).isEmpty());
    EXPECT_FALSE(xattr::userNames(file).contains(QString::fromLatin1(tagsAttribute)));
}

TEST_F(FinderMarksTest, RemovingATagTheFileDoesNotCarryWritesNothing)
{
    store(tagsAttribute, "Work,,Paid");
    FinderMarks::removeTag(u"Done"_s, file);
    FinderMarks::removeTag(u"work"_s, file);
    EXPECT_EQ(stored(tagsAttribute), QByteArray("Work,,Paid"));
}

TEST_F(FinderMarksTest, NamesTheCommaSeparatedFormCannotHoldAreRefused)
{
    store(tagsAttribute, "Work");
    EXPECT_FALSE(FinderMarks::addTag(u"Bills, 2024"_s, file));
    EXPECT_FALSE(FinderMarks::addTag(QString(), file));
    EXPECT_EQ(stored(tagsAttribute), QByteArray("Work"));
}

TEST_F(FinderMarksTest, ATagAttributeThatIsNotTextReadsAsNoneAndIsReplaced)
{
    store(tagsAttribute, QByteArray("\xFF\xFE", 2));
    EXPECT_TRUE(FinderMarks::tags(file).isEmpty());
    EXPECT_TRUE(FinderMarks::addTag(u"Paid"_s, file));
    EXPECT_EQ(stored(tagsAttribute), QByteArray("Paid"));
}

TEST_F(FinderMarksTest, CommentsAreWrittenOnlyWhereNoneIsThere)
{
    const QString summary = QString::fromUtf8("Electricity bill, \u20AC84.20, due 3 June");
    EXPECT_EQ(FinderMarks::comment(file), std::nullopt);

    EXPECT_TRUE(FinderMarks::addComment(summary, file));
    EXPECT_EQ(FinderMarks::comment(file), summary);
    EXPECT_EQ(stored(commentAttribute), summary.toUtf8());

    EXPECT_FALSE(FinderMarks::addComment(u"Another"_s, file));
    EXPECT_EQ(FinderMarks::comment(file), summary);

    FinderMarks::removeComment(file);
    EXPECT_EQ(FinderMarks::comment(file), std::nullopt);
    FinderMarks::removeComment(file);
}

TEST_F(FinderMarksTest, AnEmptyCommentIsNoCommentAndMayBeReplaced)
{
    store(commentAttribute, QByteArray());
    EXPECT_EQ(FinderMarks::comment(file), std::nullopt);
    EXPECT_TRUE(FinderMarks::addComment(u"Paid"_s, file));
    EXPECT_EQ(FinderMarks::comment(file), u"Paid"_s);
}

TEST_F(FinderMarksTest, MarksGoThroughALinkToItsFile)
{
    const QString link = folder->filePath(u"link.pdf"_s);
    ASSERT_TRUE(QFile::link(file.path(), link));

    EXPECT_TRUE(FinderMarks::addTag(u"Paid"_s, FileUrl::fromPath(link)));
    EXPECT_TRUE(FinderMarks::addComment(u"Water"_s, FileUrl::fromPath(link)));
    EXPECT_EQ(FinderMarks::tags(file), QStringList{u"Paid"_s});
    EXPECT_EQ(FinderMarks::comment(file), u"Water"_s);
}

TEST(FinderMarks, AMissingFileHasNoMarksAndTakesNone)
{
    const TempFolder folder;
    const FileUrl missing = FileUrl::fromPath(folder.filePath(u"gone.pdf"_s));
    EXPECT_TRUE(FinderMarks::tags(missing).isEmpty());
    EXPECT_EQ(FinderMarks::comment(missing), std::nullopt);
    EXPECT_FALSE(FinderMarks::addTag(u"Paid"_s, missing));
    EXPECT_FALSE(FinderMarks::addComment(u"Water"_s, missing));
    FinderMarks::removeTag(u"Paid"_s, missing);
    FinderMarks::removeComment(missing);
    EXPECT_FALSE(QFile::exists(missing.path()));
}
