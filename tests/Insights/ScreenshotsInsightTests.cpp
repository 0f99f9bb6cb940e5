// The screenshots card: apps from the start of titles, "Other" last, the 90-day bound, this month, relevance.
#include "CardFiles.h"
#include "Insights/ScreenshotsInsight.h"
#include "Insights/Wording.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks how Insights::screenshots groups screenshots by the app that starts their title and
// builds a card from those groups. The helpers set title, age and size, and the tests read the
// sections, line, figure and relevance of the result. A card needs ten screenshots, so tests about
// other rules add enough files to reach that number. Titles without a known app share the row
// "Other", which is ranked and worded differently from the named apps.
class ScreenshotsCard : public CardTest
{
protected:
    // The extension is added here, so tests pass the bare title that the app is read from.
    InsightFile shot(const QString &title, int days, qint64 size = 1000) const
    {
        InsightFile made = file(title + u".png"_s, FileCategory::screenshot, inDays(days));
        made.size = size;
        return made;
    }
    QList<InsightFile> shots(int count, const QString &title, int days, qint64 size = 1000) const
    {
        QList<InsightFile> made;
        for (int index = 0; index < count; ++index)
            made.append(shot(u"%1 %2"_s.arg(title).arg(index), days, size));
        return made;
    }
};

TEST_F(ScreenshotsCard, TenAtLeast)
{
    QList<InsightFile> files = shots(9, u"WhatsApp chat"_s, -1);
    // This is the tenth file but not the tenth screenshot, so there is still no card.
    files.append(file(u"Photo.jpg"_s, FileCategory::photo, inDays(-1)));
    EXPECT_FALSE(Insights::screenshots(context(files)));
    files.append(shot(u"Slack"_s, -1));
    EXPECT_TRUE(Insights::screenshots(context(files)));
}

TEST_F(ScreenshotsCard, AppsFromTheStartOfTheTitle)
{
    // Case is ignored, but the app must come first: "Chat in WhatsApp" does not count. The name
    // must also match as listed, so "Microsoft Excel" is no match for Excel, while Microsoft Teams
    // is known by both words.
    const struct
    {
        QString title;
        QString app;
    } rows[] = {
        {u"WhatsApp chat with family"_s, u"WhatsApp"_s},
        {u"whatsapp group"_s, u"WhatsApp"_s},
        {u"Chat in WhatsApp"_s, u"Other"_s},
        {u"iMessage thread"_s, u"Other"_s},
        {u"Microsoft Excel budget"_s, u"Other"_s},
        {u"Excel budget"_s, u"Excel"_s},
        {u"Microsoft Teams call"_s, u"Microsoft Teams"_s},
        {u"Screenshot 2025-03-05 at 10.04.05"_s, u"Other"_s},
        {u"Screenshot from 2025-03-05 10-04-05"_s, u"Other"_s},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        // Nine titles without a known app bring the total to ten and fall under "Other", so a
        // recognised app gets a row of its own.
        QList<InsightFile> files = shots(9, u"Zz"_s, -1);
        // Put in front so that files.first() is the shot under test.
        files.prepend(shot(row.title, 0));
        const std::optional<Insight> card = Insights::screenshots(context(files));
        ASSERT_TRUE(card);
        const Insight::Section &apps = card->sections.first();
        const auto holding = std::find_if(apps.rows.cbegin(), apps.rows.cend(),
                                          [&](const Insight::Row &r) { return r.files.contains(files.first().url); });
        // Stops here if no row holds the shot, since the end iterator must not be dereferenced
        // below.
        ASSERT_NE(holding, apps.rows.cend());
        EXPECT_EQ(holding->title, row.app);
    }
}

TEST_F(ScreenshotsCard, OtherLastAndTiesByName)
{
    QList<InsightFile> files = shots(2, u"Slack"_s, -1);
    files.append(shots(2, u"Figma"_s, -1, 2'500'000));
    files.append(shots(3, u"Notion"_s, -2));
    files.append(shots(5, u"Screenshot"_s, -3));
    // Dated tomorrow, this lifts Slack to 3, level with Notion, and is the newest Slack shot.
    files.append(shot(u"Slack late"_s, 1));
    const std::optional<Insight> card = Insights::screenshots(context(files));
    ASSERT_TRUE(card);
    ASSERT_EQ(sectionTitles(*card), QStringList({u"By app"_s}));
    const Insight::Section &apps = card->sections.first();
    EXPECT_EQ(apps.note, u"from their names"_s);
    // Notion and Slack tie at 3 and go by name, although Slack comes first in the files. "Other"
    // is the largest group with 5 and still comes last.
    EXPECT_EQ(titlesOf(apps), QStringList({u"Notion"_s, u"Slack"_s, u"Figma"_s, u"Other"_s}));
    // Relative to the largest group, "Other" included: 3 / 5, 3 / 5, 2 / 5 and 5 / 5.
    const QList<std::optional<double>> fractions{0.6, 0.6, 0.4, 1.0};
    for (qsizetype index = 0; index < apps.rows.size(); ++index)
        EXPECT_EQ(apps.rows[index].fraction, fractions[index]) << index;
    EXPECT_EQ(apps.rows[1].value, u"3"_s);
    EXPECT_EQ(apps.rows[1].files.first(), files.last().url); // latest first
    EXPECT_EQ(apps.rows[2].detail, Insights::byteText(5'000'000));
    EXPECT_EQ(card->line, u"Most from Notion (3)."_s);
    EXPECT_EQ(card->figure, u"13"_s); // tomorrow's counts
    EXPECT_EQ(card->figureLabel, u"screenshots this month"_s);
    EXPECT_EQ(card->relevance, 0.3 + 13.0 / 400);
    EXPECT_EQ(minisOf(*card), (QList<std::pair<QString, QString>>{{u"13"_s, u"in all"_s},
                                                                  {u"Zero KB"_s, u"older than three months"_s}}));
    // The card keeps the order in which the files were given, unlike the rows, which put the
    // latest first.
    EXPECT_EQ(card->files, urls(files));
}

TEST_F(ScreenshotsCard, DefaultNamesOnly)
{
    const std::optional<Insight> card = Insights::screenshots(context(shots(14, u"Screenshot"_s, -1)));
    ASSERT_TRUE(card);
    // Without a named app the line falls back to the total and does not present "Other" as the top
    // app.
    EXPECT_EQ(card->line, u"14 screenshots in your folders."_s);
    EXPECT_EQ(card->sections.first().rows.first().fraction, 1.0);
}

TEST_F(ScreenshotsCard, OlderThanThreeMonths)
{
    const struct
    {
        int oldCount;
        const char *lineEnd;
    } rows[] = {
        {0, "(10)."}, {1, "(10). One is older than three months."}, {75, "(10). 75 are older than three months."}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.oldCount);
        // Exactly 90 days does not yet count as older than three months; the old shots below start
        // at 91.
        QList<InsightFile> files = shots(10, u"Zoom"_s, -90);
        for (int index = 0; index < row.oldCount; ++index)
            files.append(shot(u"Old %1"_s.arg(index), -91 - index, 1'000'000));
        const std::optional<Insight> card = Insights::screenshots(context(files));
        ASSERT_TRUE(card);
        EXPECT_TRUE(card->line.endsWith(QString::fromUtf8(row.lineEnd))) << card->line.toStdString();
        // 10 / 400 is 0.025 and 11 / 400 is 0.0275, but 85 / 400 would be 0.2125 and is cut to
        // 0.2.
        EXPECT_EQ(card->relevance, 0.3 + std::min((10.0 + row.oldCount) / 400, 0.2));
        if (row.oldCount == 0) {
            // With nothing old, the second section is left out rather than shown empty.
            EXPECT_EQ(card->sections.size(), 1);
            continue;
        }
        ASSERT_EQ(sectionTitles(*card), QStringList({u"By app"_s, u"Older than three months"_s}));
        const Insight::Section &old = card->sections.last();
        // The bytes cover every old shot, not just the listed rows: 75,000,000 for 75 shots,
        // although the list stops at 60.
        const QString bytes = Insights::byteText(qint64(row.oldCount) * 1'000'000);
        EXPECT_EQ(old.note, bytes);
        EXPECT_EQ(card->minis.last().value, bytes);
        EXPECT_EQ(old.rows.size(), std::min(row.oldCount, 60));
        const Insight::Row &oldest = old.rows.first();
        // Oldest first. "Old n" is 91 + n days old, so the last one made is 90 + oldCount days
        // old: "Old 74" at 165 days.
        EXPECT_EQ(oldest.title, u"Old %1"_s.arg(row.oldCount - 1));
        EXPECT_EQ(oldest.detail, QString());
        EXPECT_EQ(oldest.value, Insights::day(inDays(-90 - row.oldCount)));
        EXPECT_EQ(oldest.date, inDays(-90 - row.oldCount));
        EXPECT_EQ(oldest.files.size(), 1);
    }
}

} // namespace
