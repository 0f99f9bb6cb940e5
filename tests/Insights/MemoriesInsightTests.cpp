// The memories card: the photo bounds, occasions from event folders, theme folders and their order, relevance.
#include "CardFiles.h"
#include "Insights/MemoriesInsight.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks what Insights::memories makes of a list of files: a card, or nothing when there are too
// few photos. A test builds files with the fixture's helpers, wraps them with context() and
// compares the figure, line, minis, sections and relevance that come back. Ages are day offsets
// from the fixture's today, negative for the past. Photos are 400 days old by default, which keeps
// them out of the past-year figure unless a test dates them later. Relevance is mostly compared
// exactly, so expected values are written as sums that round the same way.
class MemoriesCard : public CardTest
{
protected:
    // Names run from stem_0 upwards, so two calls with the same arguments describe the same files.
    // A second batch for one folder needs another stem to keep its names distinct.
    QList<InsightFile> photos(int count, const QString &folder = {}, int days = -400,
                              const QString &stem = u"IMG"_s) const
    {
        QList<InsightFile> made;
        for (int index = 0; index < count; ++index)
            made.append(file(u"%1_%2.jpg"_s.arg(stem).arg(index), FileCategory::photo, inDays(days), {}, folder));
        return made;
    }
};

TEST_F(MemoriesCard, TwentyPhotosAtLeast)
{
    QList<InsightFile> files = photos(19);
    // Neither another kind of file nor an occasion makes up for the missing twentieth photo.
    files.append(file(u"Clip.mov"_s, FileCategory::video, inDays(-1), {}, u"Events/2025-03-01 Party"_s));
    EXPECT_FALSE(Insights::memories(context(files)));

    const std::optional<Insight> card = Insights::memories(context(photos(20)));
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->sections.isEmpty());
    EXPECT_EQ(card->line, u"20 photos in your folders."_s);
    EXPECT_EQ(card->relevance, 0.35 + 20.0 / 1000);
    // The check above is exact, while this one allows a few units in the last place, because the
    // sum need not be the same double as the literal 0.37.
    EXPECT_DOUBLE_EQ(card->relevance, 0.37);
    EXPECT_EQ(card->figure, u"0"_s); // all older than a year
    EXPECT_EQ(card->figureLabel, u"photos in the past year"_s);
    EXPECT_EQ(minisOf(*card),
              (QList<std::pair<QString, QString>>{{u"0"_s, u"occasions"_s}, {u"20"_s, u"photos in all"_s}}));
    EXPECT_EQ(card->files, urls(photos(20)));
}

TEST_F(MemoriesCard, RelevanceAndItsCap)
{
    // The photo share is count / 1000 and stops at 0.25: 200 photos give 0.55, 250 give 0.6, and
    // 300 would give 0.65 without the cap. An occasion adds 0.15 when its file is at most 60 days
    // old; 61 is too old, and a date ten days ahead counts.
    const struct
    {
        int photos;
        std::optional<int> occasionDays;
        double relevance;
    } rows[] = {
        {200, std::nullopt, 0.35 + 0.2}, {250, std::nullopt, 0.6}, {300, std::nullopt, 0.6},
        {300, -60, 0.6 + 0.15},          {300, -61, 0.6},          {300, 10, 0.6 + 0.15},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.photos);
        QList<InsightFile> files = photos(row.photos);
        // An audio file makes the occasion, so the number of photos stays as the row states it.
        if (row.occasionDays)
            files.append(file(u"Toast.m4a"_s, FileCategory::audio, inDays(*row.occasionDays), {}, u"Events/Reunion"_s));
        const std::optional<Insight> card = Insights::memories(context(files));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->relevance, row.relevance);
    }
}

TEST_F(MemoriesCard, OccasionsFromEventFoldersOfAnyKind)
{
    QList<InsightFile> files = photos(20);
    files.append(file(u"Speech.m4a"_s, FileCategory::audio, inDays(-200), {}, u"Events/2023 Reunion"_s));
    files.append(file(u"Menu.pdf"_s, FileCategory::document, inDays(-210), {}, u"Events/2023 Reunion"_s));
    // Files deeper down belong to the folder right below "Events", here "2025-03-01 Party" and not
    // "Videos".
    files.append(file(u"Clip.mov"_s, FileCategory::video, inDays(-5), {}, u"Events/2025-03-01 Party/Videos"_s));
    // None of these three names an occasion: a file directly in "Events", an "Events" that is not
    // the first folder, and a lower-case "events".
    files.append(file(u"Loose.jpg"_s, FileCategory::photo, inDays(-5), {}, u"Events"_s));
    files.append(file(u"Elsewhere.jpg"_s, FileCategory::photo, inDays(-5), {}, u"Old/Events/Party"_s));
    files.append(file(u"Lower.jpg"_s, FileCategory::photo, inDays(-5), {}, u"events/Party"_s));
    // Empty path parts are skipped, so this still gives Gala, while "Events//" has no folder name
    // left.
    files.append(file(u"Slashes.jpg"_s, FileCategory::photo, inDays(-300), {}, u"Events//Gala/"_s));
    files.append(file(u"Bare.jpg"_s, FileCategory::photo, inDays(-5), {}, u"Events//"_s));
    const std::optional<Insight> card = Insights::memories(context(files));
    ASSERT_TRUE(card);
    ASSERT_EQ(sectionTitles(*card), QStringList({u"Occasions"_s}));
    const Insight::Section &occasions = card->sections.first();
    EXPECT_EQ(occasions.note, u"3 occasions"_s);
    // Ordered by the latest file of each occasion: 5, 200 and 300 days ago.
    EXPECT_EQ(titlesOf(occasions), QStringList({u"2025-03-01 Party"_s, u"2023 Reunion"_s, u"Gala"_s}));
    const Insight::Row &reunion = occasions.rows[1];
    EXPECT_EQ(reunion.detail, u"2 photos and videos"_s);
    EXPECT_EQ(reunion.value, QString());
    EXPECT_EQ(reunion.date, inDays(-200));
    // The plain photos hold indexes 0 to 19, so these are the speech and the menu, latest first.
    EXPECT_EQ(reunion.files, QList<FileUrl>({files[20].url, files[21].url}));
    EXPECT_EQ(occasions.rows.first().detail, u"1 photo or video"_s);
    // The 20 plain photos and the five .jpg files added after them. Only those five are younger
    // than a year, hence the figure of 5 below.
    EXPECT_EQ(card->line, u"25 photos in your folders."_s);
    EXPECT_EQ(minisOf(*card),
              (QList<std::pair<QString, QString>>{{u"3"_s, u"occasions"_s}, {u"25"_s, u"photos in all"_s}}));
    EXPECT_EQ(card->figure, u"5"_s);
}

TEST_F(MemoriesCard, ThemesBySuffixCaseAndTies)
{
    QList<InsightFile> files = photos(10, u"Food & drinks"_s, -10, u"F"_s);
    files.append(photos(10, u"Photos/Pets & animals"_s, -10, u"A"_s));
    // "Photos/Nature" and "Nature" are one theme, 3 + 2 = 5. The five in "Photos/nature" differ in
    // case and stay out, or the row would show 10.
    files.append(photos(3, u"Photos/Nature"_s, -10, u"N"_s));
    files.append(photos(2, u"Nature"_s, -10, u"M"_s));
    files.append(photos(5, u"Photos/nature"_s, -10, u"L"_s));
    // The category decides, not the extension: this document adds nothing to the ten photos in its
    // folder.
    files.append(file(u"Cake.jpg"_s, FileCategory::document, inDays(-10), {}, u"Food & drinks"_s));
    files.append(file(u"One.jpg"_s, FileCategory::photo, inDays(-10), {}, u"Events/Picnic"_s));
    const std::optional<Insight> card = Insights::memories(context(files));
    ASSERT_TRUE(card);
    ASSERT_EQ(sectionTitles(*card), QStringList({u"Occasions"_s, u"What you photograph"_s}));
    const Insight::Section &themes = card->sections.last();
    EXPECT_EQ(themes.note, u"by subject"_s);
    // The first two tie at 10. Food & drinks comes first both in the files and in the alphabet, so
    // neither of those settles the tie.
    EXPECT_EQ(titlesOf(themes), QStringList({u"Pets & animals"_s, u"Food & drinks"_s, u"Nature"_s}));
    EXPECT_EQ(themes.rows[0].detail, u"32% of photos"_s); // 10 of 31
    EXPECT_EQ(themes.rows[0].value, u"10"_s);
    EXPECT_EQ(themes.rows[0].fraction, 1.0);
    EXPECT_EQ(themes.rows[2].value, u"5"_s);
    // Fractions are relative to the largest theme, 5 / 10, whereas the percentages are relative to
    // the photo total.
    EXPECT_EQ(themes.rows[2].fraction, 0.5);
    EXPECT_EQ(themes.rows[2].files.size(), 5);
    EXPECT_FALSE(themes.rows[2].date);
    EXPECT_EQ(card->line, u"Most photographed: pets & animals; 1 occasion gathered."_s);
    EXPECT_EQ(card->figure, u"31"_s);
    EXPECT_EQ(minisOf(*card).first(), (std::pair<QString, QString>{u"1"_s, u"occasion"_s}));

    // The picnic photo was the only occasion, so the second clause of the line goes with it.
    files.removeLast();
    EXPECT_EQ(Insights::memories(context(files))->line, u"Most photographed: pets & animals."_s);
}

TEST_F(MemoriesCard, SharesAsPercentages)
{
    QList<InsightFile> files = photos(150, u"Nature"_s);
    files.append(photos(100, u"Travel & places"_s));
    files.append(photos(50, u"Food & drinks"_s));
    // Taken as a copy, because the card is a temporary that ends with this statement and a
    // reference into it would dangle.
    const Insight::Section themes = Insights::memories(context(files))->sections.last();
    QStringList details;
    QList<std::optional<double>> fractions;
    for (const Insight::Row &row : themes.rows) {
        details.append(row.detail);
        fractions.append(row.fraction);
    }
    // Rounded to the nearest whole number: 100 / 300 is 33.3 and 50 / 300 is 16.7.
    EXPECT_EQ(details, QStringList({u"50% of photos"_s, u"33% of photos"_s, u"17% of photos"_s}));
    EXPECT_EQ(fractions, (QList<std::optional<double>>{1.0, 100.0 / 150, 50.0 / 150}));
}

} // namespace
