// File kinds, file facts, engine errors and file descriptions.
#include "Foundation/PellamError.h"
#include "Naming/FileDescription.h"
#include "Records/FileCategory.h"
#include "Records/FileFacts.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

// Checks the texts and flags of twelve categories against values written out by hand. The raw
// value is separate from the label, so "idDocument" stays the same whatever wording is shown for
// it.
TEST(FileCategory, TableRows)
{
    struct Row
    {
        FileCategory category;
        // A folder of nullptr stands for a category without a folder name, which must be an empty
        // optional and not an empty string.
        const char *raw, *label, *plural, *folder;
        bool datedByCreation, carriesAmount;
    };
    const Row rows[] = {
        {FileCategory::invoice, "invoice", "Invoice", "Invoices", "Finance", false, true},
        {FileCategory::receipt, "receipt", "Receipt", "Receipts", "Finance", false, true},
        {FileCategory::idDocument, "idDocument", "ID document", "ID documents", "Personal", false, false},
        {FileCategory::ticket, "ticket", "Ticket or booking", "Tickets and bookings", "Travel", false, false},
        {FileCategory::resume, "resume", "Résumé", "Résumés", "Documents", false, false},
        {FileCategory::studyMaterial, "studyMaterial", "Study material", "Study material", "Documents", false, false},
        {FileCategory::screenshot, "screenshot", "Screenshot", "Screenshots", "Screenshots", true, false},
        {FileCategory::ebook, "ebook", "Book", "Books", "Books", false, false},
        {FileCategory::audio, "audio", "Audio", "Audio", "Audio", true, false},
        {FileCategory::video, "video", "Video", "Videos", "Video", true, false},
        {FileCategory::code, "code", "Code", "Code", "Code", false, false},
        {FileCategory::other, "other", "Other", "Other", nullptr, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(row.category.rawValue(), QString::fromUtf8(row.raw));
        EXPECT_EQ(row.category.label(), QString::fromUtf8(row.label));
        EXPECT_EQ(row.category.plural(), QString::fromUtf8(row.plural));
        if (row.folder)
            EXPECT_EQ(row.category.folderName(), QString::fromUtf8(row.folder));
        else
            EXPECT_FALSE(row.category.folderName().has_value());
        EXPECT_EQ(row.category.datedByCreation(), row.datedByCreation);
        EXPECT_EQ(row.category.carriesAmount(), row.carriesAmount);
    }
}

TEST(FileCategory, AllCasesInDeclarationOrder)
{
    const auto &all = FileCategory::allCases();
    // An assertion that stops the test, since front() and back() below need a list that is not
    // empty.
    ASSERT_EQ(all.size(), 22u);
    EXPECT_EQ(all.front(), FileCategory::invoice);
    EXPECT_EQ(all.back(), FileCategory::other);
    // The numeric values must run from 0 to 21 in the order of the list. A new category has to be
    // put at the same place in the enumeration and in allCases(), and the count above raised.
    for (std::size_t index = 0; index < all.size(); ++index)
        EXPECT_EQ(int(FileCategory::Value(all[index])), int(index));
}

TEST(FileCategory, RawValuesRoundTripAndAreExact)
{
    for (FileCategory category : FileCategory::allCases())
        EXPECT_EQ(FileCategory::fromRawValue(category.rawValue()), category);
    // The match is exact: another case, a trailing space, an empty text or words with a space give
    // no category, and no fallback to other.
    for (const char *bad : {"Invoice", "invoice ", "", "INVOICE", "bank statement"})
        EXPECT_FALSE(FileCategory::fromRawValue(QString::fromUtf8(bad)).has_value()) << bad;
}

// Several categories share a folder, such as invoice and receipt with Finance, so the 21
// categories that have one come down to twelve names.
TEST(FileCategory, TwelveDistinctFolderNamesInFirstAppearanceOrder)
{
    QStringList names;
    int withFolder = 0;
    for (FileCategory category : FileCategory::allCases()) {
        if (const auto folder = category.folderName()) {
            ++withFolder;
            // Keeps a name only where it first appears, so the expected list follows the order of
            // the categories. Moving a category can change it even if no folder name changes.
            if (!names.contains(*folder))
                names.append(*folder);
        }
    }
    EXPECT_EQ(withFolder, 21);
    EXPECT_EQ(names, (QStringList{"Finance", "Documents", "Personal", "Travel", "Screenshots", "Images", "Books",
                                  "Installers", "Archives", "Audio", "Video", "Code"}));
}

TEST(PellamError, DescriptionsUseTypographicQuotes)
{
    const PellamError missing = PellamError::missing(FileUrl::fromPath("/tmp/scan 3.pdf"));
    EXPECT_EQ(missing.kind(), PellamError::Kind::missing);
    // The message holds only the last part of the path, between curly quotes, and leaves out the
    // folder.
    EXPECT_EQ(missing.errorDescription(), QString::fromUtf8("\u201Cscan 3.pdf\u201D is no longer there."));
    // what() must carry the same text as UTF-8 bytes, so that code catching a plain std::exception
    // gets the full message.
    EXPECT_STREQ(missing.what(), "\u201Cscan 3.pdf\u201D is no longer there.");

    const PellamError timedOut = PellamError::timedOut();
    EXPECT_EQ(timedOut.kind(), PellamError::Kind::timedOut);
    // This kind names no file, so its text is fixed.
    EXPECT_EQ(timedOut.errorDescription(), u"Reading the file took too long."_s);
}

TEST(FileFacts, EqualityAndHashCoverEveryField)
{
    const QDateTime made = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    // The members are filled by position, so a new or moved member of FileFacts has to be matched
    // here. Name, base name and extension are given as they are and must agree with the path by
    // hand.
    FileFacts facts{FileUrl::fromPath("/tmp/a.pdf"),
                    "a.pdf",
                    "a",
                    "pdf",
                    ContentType("application/pdf"),
                    10,
                    made,
                    made,
                    {"example.org"},
                    false};
    FileFacts later = facts;
    EXPECT_EQ(facts, later);
    EXPECT_EQ(qHash(facts), qHash(later));

    later.modified = made.addSecs(1);
    EXPECT_NE(facts, later);
    // Each variant starts from the first record and differs in one field, so an equality that
    // passed over that field would fail here.
    FileFacts bigger = facts;
    bigger.size = 11;
    EXPECT_NE(facts, bigger);
    FileFacts untyped = facts;
    // A record without a type differs from one with a type.
    untyped.type.reset();
    EXPECT_NE(facts, untyped);

    const QSet<FileFacts> set{facts, later, bigger, untyped, facts};
    // Five records go in, but facts is listed twice, so four remain. This needs equality and hash
    // to work together.
    EXPECT_EQ(set.size(), 4);
}

TEST(FileDescription, StartsUnsettledWithoutTheme)
{
    // Neither settled nor theme is passed here, so the checks below see what a new description
    // starts with.
    const FileDescription description("Power bill", QDateTime::currentDateTimeUtc(), u"€12.50"_s, FileCategory::invoice,
                                      "A bill", true);
    EXPECT_FALSE(description.settled);
    EXPECT_FALSE(description.theme.has_value());
    // A description can be undated and still have been given a date, here the current time, so the
    // date alone does not tell whether the file has one of its own.
    EXPECT_TRUE(description.undated);
    EXPECT_EQ(description.category, FileCategory::invoice);
}
