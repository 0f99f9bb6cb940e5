// Zip listings written by the test: the names inside, the folder-like title, and a listing given up on.
#include "Reading/Documents/ArchiveReading.h"
#include "Support/TempFolder.h"
#include "Support/ZipWriting.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::ArchiveReading;

namespace {

// Zips small lists of members into a temporary folder and checks what archive() makes of them: a
// line of text per name it lists, and a title when enough names share a word. A default context
// lets the listing run, while a cancelled one ends it with no result.
class ArchiveReadingTest : public testing::Test
{
protected:
    FileUrl zip(const QString &name, const QList<test::ZipMember> &members)
    {
        return FileUrl::fromPath(folder.write(name, test::zipArchive(members)));
    }

    test::TempFolder folder;
};

} // namespace

TEST_F(ArchiveReadingTest, ArchiveListingAndFolderTitle)
{
    const auto named = [&](int invoices, int others) {
        // These three entries are left out of the count. Named(6, 4) is titled as 6 of 10;
        // counting them would make it 6 of 13, below the 5 of 10 that already gives no title.
        QList<test::ZipMember> members{{u"__MACOSX/._x"_s, "x"}, {u"docs/"_s, ""}, {u"a/.DS_Store"_s, "x"}};
        for (int k = 0; k < invoices; ++k)
            members.append({u"docs/Invoice-%1.pdf"_s.arg(k), "x"});
        for (int k = 0; k < others; ++k)
            members.append({u"note-%1.txt"_s.arg(k), "x"});
        return archive(zip(u"a.zip"_s, members), {});
    };
    EXPECT_EQ(named(6, 4)->documentTitle, u"Invoices"_s);
    EXPECT_EQ(named(5, 5)->documentTitle, std::nullopt);
    EXPECT_TRUE(named(1, 0)->text == u"Invoice-0.pdf"_s);
    EXPECT_EQ(named(0, 0), std::nullopt);
    const auto both =
        archive(zip(u"b.zip"_s, {{u"scan receipt 1"_s, ""}, {u"scan receipt 2"_s, ""}, {u"x"_s, ""}}), {});
    EXPECT_EQ(both->documentTitle, u"Receipts"_s);
}

TEST_F(ArchiveReadingTest, CancelledListingEndsBeforeTheNextEntry)
{
    QList<test::ZipMember> members;
    for (int k = 0; k < 4000; ++k)
        members.append({u"scans/receipt-%1.pdf"_s.arg(k), "x"});
    const FileUrl url = zip(u"many.zip"_s, members);
    const auto whole = archive(url, {});
    ASSERT_TRUE(whole);
    // The listing stops at 200 of the 4000 names, so 199 line breaks stand between them.
    EXPECT_EQ(whole->text.count(u'\n'), 199);

    OperationContext cancelled;
    cancelled.cancel.cancel();
    EXPECT_EQ(archive(url, cancelled), std::nullopt) << "no entry is listed once the reading is given up on";
}
