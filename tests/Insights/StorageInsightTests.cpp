// The storage card: the 30-file bound, kinds by size and their rows, the "Other" kind, this month's arrivals.
#include "CardFiles.h"
#include "Insights/StorageInsight.h"
#include "Insights/Wording.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks how Insights::storage sums file sizes by kind and ranks the kinds. The tests build groups
// of files of equal size, so each total is count times size and can be worked out by hand. Files
// without a category are counted together with those marked as other. Rows and the files in a row
// are capped, while counts and sums still cover everything.
class StorageCard : public CardTest
{
protected:
    // The default of 40 days back falls in February, so such files do not count as arrivals of
    // this month.
    QList<InsightFile> sized(int count, std::optional<FileCategory> category, qint64 size, int days = -40) const
    {
        QList<InsightFile> made;
        for (int index = 0; index < count; ++index) {
            InsightFile one = file(u"File %1.bin"_s.arg(index), category, inDays(days));
            one.size = size;
            made.append(one);
        }
        return made;
    }
};

TEST_F(StorageCard, ThirtyFilesWithSomeBytes)
{
    // Either condition alone rules a card out: one file too few, or enough files that hold no
    // bytes.
    EXPECT_FALSE(Insights::storage(context(sized(29, FileCategory::photo, 100))));
    EXPECT_FALSE(Insights::storage(context(sized(30, FileCategory::photo, 0))));
    const std::optional<Insight> card = Insights::storage(context(sized(30, FileCategory::photo, 100'000'000)));
    ASSERT_TRUE(card);
    ASSERT_EQ(sectionTitles(*card), QStringList({u"By kind"_s}));
    const Insight::Section &kinds = card->sections.first();
    EXPECT_EQ(kinds.note, u"by space"_s);
    ASSERT_EQ(titlesOf(kinds), QStringList({u"Photos"_s}));
    EXPECT_EQ(kinds.rows.first().detail, u"30 files"_s);
    EXPECT_EQ(kinds.rows.first().fraction, 1.0);
    EXPECT_EQ(card->line, u"Photos take the most: "_s + Insights::byteText(3'000'000'000) + u"."_s);
    EXPECT_EQ(card->figure, Insights::byteText(3'000'000'000));
    EXPECT_EQ(card->figureLabel, u"in your folders"_s);
    EXPECT_EQ(card->relevance, 0.15);
    // Unlike the other cards, this one lists no files of its own; they hang on the rows.
    EXPECT_TRUE(card->files.isEmpty());
    EXPECT_EQ(card->monthUnit, Insight::MonthUnit(Insight::MonthUnit::bytes));
    EXPECT_EQ(minisOf(*card),
              (QList<std::pair<QString, QString>>{{u"30"_s, u"files"_s}, {u"Zero KB"_s, u"arrived this month"_s}}));
}

TEST_F(StorageCard, KindsOtherAndTies)
{
    // Totals by kind: videos 5,000, no category 3,000, other 1,500, invoices 7,500, archives 5,000
    // and tickets 1,000, in 31 files.
    QList<InsightFile> files = sized(10, FileCategory::video, 500);
    files.append(sized(10, std::nullopt, 300));
    files.append(sized(5, FileCategory::other, 300, 1));
    files.append(sized(3, FileCategory::invoice, 2'500));
    files.append(sized(2, FileCategory::archive, 2'500, -1));
    files.append(sized(1, FileCategory::ticket, 1'000));
    const std::optional<Insight> card = Insights::storage(context(files));
    ASSERT_TRUE(card);
    const Insight::Section &kinds = card->sections.first();
    // Archives and Videos tie at 5,000, and Archives leads although the videos come first in the
    // files. "Other" merges 3,000 + 1,500 = 4,500 and is ranked by size like the rest, not put
    // last.
    EXPECT_EQ(titlesOf(kinds),
              QStringList({u"Invoices"_s, u"Archives"_s, u"Videos"_s, u"Other"_s, u"Tickets and bookings"_s}));
    EXPECT_EQ(kinds.rows[0].fraction, 1.0);
    EXPECT_EQ(kinds.rows[2].fraction, 5000.0 / 7500);
    EXPECT_EQ(kinds.rows[3].detail, u"15 files"_s);
    EXPECT_EQ(kinds.rows[3].value, Insights::byteText(4'500));
    EXPECT_EQ(kinds.rows[4].detail, u"1 file"_s);
    // Arrivals are the archives from yesterday and the five files dated tomorrow, which count as
    // well.
    EXPECT_EQ(card->minis.last().value, Insights::byteText(1'500 + 5'000));
    EXPECT_EQ(card->months.last().value, 1'500 + 5'000);
}

TEST_F(StorageCard, TwelveRowsAndTwoHundredFiles)
{
    QList<InsightFile> files;
    const auto categories = FileCategory::allCases();
    // Needs at least 15 categories, with installer not among the first 15, or its row below would
    // hold more than 350 files.
    for (int index = 0; index < 15; ++index)
        files.append(sized(2, categories[index], 1'000 * (index + 1)));
    for (int index = 0; index < 350; ++index) {
        InsightFile one = file(u"Big %1.bin"_s.arg(index), FileCategory::installer, inDays(-2));
        // Sizes rise with the index, so the last file is the largest and must come first in its
        // row.
        one.size = 100'000 + index;
        files.append(one);
    }
    const std::optional<Insight> card = Insights::storage(context(files));
    ASSERT_TRUE(card);
    const Insight::Section &kinds = card->sections.first();
    // Sixteen kinds are cut to twelve: installers and the eleven largest others. The multipliers
    // 15 down to 5 stay, which makes the last row 2 * 5,000 bytes.
    ASSERT_EQ(kinds.rows.size(), 12);
    const Insight::Row &installers = kinds.rows.first();
    EXPECT_EQ(installers.title, u"Installers"_s);
    EXPECT_EQ(installers.detail, u"350 files"_s);
    // The file list stops at 200, while the detail still counts all 350.
    ASSERT_EQ(installers.files.size(), 200);
    EXPECT_EQ(installers.files.first(), files.last().url);
    EXPECT_TRUE(card->line.startsWith(u"Installers take the most: "_s));
    EXPECT_EQ(kinds.rows.last().value, Insights::byteText(2 * 1'000 * 5));
}

} // namespace
