// The videos card: sorts from kind folders, their order, the biggest videos, the line, figure and relevance.
#include "CardFiles.h"
#include "Insights/VideosInsight.h"
#include "Insights/Wording.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture for the videos card. A video's folder decides its sort, its size decides the order of
// sorts and of the biggest videos, and its date appears as the detail of a "Biggest" row.
class VideosCard : public CardTest
{
protected:
    // The extension is added here, so tests pass the bare name, which is also the title they
    // expect on the card. The size is set after file() has made the rest.
    InsightFile video(const QString &name, const QString &folder, qint64 size, int days = -3) const
    {
        InsightFile made = file(name + u".mp4"_s, FileCategory::video, inDays(days), {}, folder);
        made.size = size;
        return made;
    }
    // Names start again at "Clip 0" with each call, so batches that are joined in one test are
    // told apart by their folders.
    QList<InsightFile> videos(int count, const QString &folder = {}, qint64 size = 1'000'000) const
    {
        QList<InsightFile> made;
        for (int index = 0; index < count; ++index)
            made.append(video(u"Clip %1"_s.arg(index), folder, size));
        return made;
    }
};

TEST_F(VideosCard, FiveAtLeastAndOtherVideos)
{
    // Four videos give no card and five do, which is why the other tests use at least five files.
    EXPECT_FALSE(Insights::videos(context(videos(4))));
    const std::optional<Insight> card = Insights::videos(context(videos(5)));
    ASSERT_TRUE(card);
    ASSERT_EQ(sectionTitles(*card), QStringList({u"By sort"_s, u"Biggest"_s}));
    const Insight::Section &sorts = card->sections.first();
    EXPECT_EQ(sorts.note, u"by space"_s);
    ASSERT_EQ(titlesOf(sorts), QStringList({u"Other videos"_s}));
    // A bar's length is relative to the largest sort, so a sort that stands alone is full.
    EXPECT_EQ(sorts.rows.first().fraction, 1.0);
    EXPECT_EQ(sorts.rows.first().detail, u"5 videos"_s);
    EXPECT_EQ(sorts.rows.first().value, Insights::byteText(5'000'000));
    EXPECT_EQ(card->line, u"5 videos; other videos take the most space."_s);
    EXPECT_EQ(card->figure, Insights::byteText(5'000'000));
    EXPECT_EQ(card->figureLabel, u"of videos"_s);
    // The batch is built a second time here, which works as long as equal names and folders give
    // equal URLs.
    EXPECT_EQ(card->files, urls(videos(5)));
}

// A kind's name may stand anywhere in the folder path, even inside a longer folder name, but its
// case must match. When two kinds match, a fixed order of kinds decides and not the place in the
// path: both "Music videos/Gameplay" and its reverse give "Music videos".
TEST_F(VideosCard, SortBySubstringCaseAndKindOrder)
{
    const struct
    {
        QString folder;
        QString sort;
    } rows[] = {
        {u"Videos/Screen recordings/2024"_s, u"Screen recordings"_s},
        {u"Camera clips old"_s, u"Camera clips"_s},
        {u"camera clips"_s, u"Other videos"_s},
        {u"Music videos/Gameplay"_s, u"Music videos"_s},
        {u"Gameplay/Music videos"_s, u"Music videos"_s},
        {u"Films & shows"_s, u"Films & shows"_s},
        {QString(), u"Other videos"_s},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.folder.toStdString());
        // Four videos of 10 bytes bring the count to five without taking space, so the sort of the
        // one big video is always the first row.
        QList<InsightFile> files = videos(4, u"Tutorials & how-tos"_s, 10);
        files.append(video(u"Big"_s, row.folder, 1'000'000));
        const std::optional<Insight> card = Insights::videos(context(files));
        ASSERT_TRUE(card);
        const Insight::Row &first = card->sections.first().rows.first();
        EXPECT_EQ(first.title, row.sort);
        EXPECT_EQ(first.detail, u"1 video"_s);
        EXPECT_EQ(first.files, QList<FileUrl>({files.last().url}));
        // The sort's name is put in small letters inside the sentence.
        EXPECT_EQ(card->line, u"5 videos; "_s + row.sort.toLower() + u" take the most space."_s);
    }
}

// Gameplay has 2 × 3,000 bytes and Camera clips 3 × 2,000, so they tie at 6,000 and the name
// decides, against the order of the files.
TEST_F(VideosCard, EqualBytesByNameAndFractions)
{
    QList<InsightFile> files = videos(2, u"Gameplay"_s, 3'000);
    files.append(videos(3, u"Camera clips"_s, 2'000));
    files.append(videos(1, u"Meetings & talks"_s, 1'500));
    const std::optional<Insight> card = Insights::videos(context(files));
    ASSERT_TRUE(card);
    const Insight::Section &sorts = card->sections.first();
    EXPECT_EQ(titlesOf(sorts), QStringList({u"Camera clips"_s, u"Gameplay"_s, u"Meetings & talks"_s}));
    EXPECT_EQ(sorts.rows[1].fraction, 1.0);
    // 1,500 of the largest sort's 6,000 bytes, not of the 13,500 in all.
    EXPECT_EQ(sorts.rows[2].fraction, 0.25);
}

// The section lists ten videos at most, and its note gives the number really listed: "top 7" for
// seven, "top 10" for twelve.
TEST_F(VideosCard, BiggestTopTen)
{
    const struct
    {
        int count;
        const char *note;
    } rows[] = {{7, "top 7"}, {10, "top 10"}, {12, "top 10"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.count);
        QList<InsightFile> files;
        // Video 2 alone is larger, so it must rise from third place to first. Its date is two days
        // before 20 March 2025.
        for (int index = 0; index < row.count; ++index)
            files.append(video(u"Video %1"_s.arg(index), {}, index == 2 ? 9'000 : 1'000, -index));
        const std::optional<Insight> card = Insights::videos(context(files));
        ASSERT_TRUE(card);
        const Insight::Section &biggest = card->sections.last();
        EXPECT_EQ(biggest.note, QString::fromUtf8(row.note));
        ASSERT_EQ(biggest.rows.size(), std::min(row.count, 10));
        EXPECT_EQ(biggest.rows[0].title, u"Video 2"_s);
        EXPECT_EQ(biggest.rows[0].detail, u"18 Mar 2025"_s);
        EXPECT_EQ(biggest.rows[0].value, Insights::byteText(9'000));
        EXPECT_EQ(biggest.rows[0].files, QList<FileUrl>({files[2].url}));
        EXPECT_EQ(biggest.rows[1].title, u"Video 0"_s); // equal sizes keep their order
        // Rows of this section carry no fraction, unlike those of "By sort".
        EXPECT_FALSE(biggest.rows[0].fraction);
        EXPECT_EQ(minisOf(*card), (QList<std::pair<QString, QString>>{{QString::number(row.count), u"videos"_s},
                                                                      {Insights::byteText(9'000), u"the biggest"_s}}));
        // The total covers the videos beyond the tenth too: 9,000 + 11 × 1,000 = 20,000 bytes for
        // twelve.
        EXPECT_EQ(card->figure, Insights::byteText(9'000 + (row.count - 1) * 1'000));
    }
}

// Relevance grows with the total size and then stops: five videos of 1 GB add 0.1 to the base of
// 0.3, 10 GB in all add 0.2, and 15 GB add no more.
TEST_F(VideosCard, RelevanceBySize)
{
    const struct
    {
        qint64 each;
        double relevance;
    } rows[] = {{0, 0.3}, {1'000'000'000, 0.3 + 0.1}, {2'000'000'000, 0.5}, {3'000'000'000, 0.5}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.each);
        const std::optional<Insight> card = Insights::videos(context(videos(5, {}, row.each)));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->relevance, row.relevance);
        // When every size is 0 the largest sort is 0 too, and the fraction must come out as 0
        // rather than as the result of 0 / 0.
        EXPECT_EQ(card->sections.first().rows.first().fraction, row.each == 0 ? 0.0 : 1.0);
    }
}

} // namespace
