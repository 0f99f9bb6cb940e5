// The card tests' world: a fixed now in London, an English locale, and files dated in days from now.
#pragma once

#include "Insights/Calendar.h"
#include "Insights/Context.h"
#include "Insights/Insight.h"
#include "Insights/InsightFile.h"
#include "Support/InTimeZone.h"

#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <algorithm>

namespace pellam::test {

// A fixture base: the host's time zone, the engine's calendar and the default locale all pinned while a test runs.
// Now is 20 March 2025, 09:00 in London, ten days before the clocks go forward.
class CardTest : public testing::Test
{
protected:
    explicit CardTest(QLocale locale = QLocale(QLocale::English, QLocale::UnitedKingdom))
    {
        QLocale::setDefault(locale);
    }
    ~CardTest() override { QLocale::setDefault(QLocale::c()); }

    static QDateTime at(int year, int month, int day, QTime time = QTime(12, 0))
    {
        return QDateTime(QDate(year, month, day), time, QTimeZone("Europe/London"));
    }
    // Noon of the day `days` calendar days from today.
    QDateTime inDays(int days) const { return QDateTime(now.date().addDays(days), QTime(12, 0), now.timeZone()); }

    Insights::Context context(QList<InsightFile> files) const { return {std::move(files), now, calendar}; }

    static InsightFile file(const QString &name, std::optional<FileCategory> category, QDateTime date = {},
                            std::optional<KeyDetails> details = std::nullopt, QString folder = {})
    {
        return {FileUrl::fromPath(QStringLiteral("/home/u/Documents/") + name),
                category,
                std::move(date),
                0,
                std::move(folder),
                std::move(details),
                std::nullopt};
    }

    InTimeZone zone{"Europe/London"};
    Insights::Calendar calendar{QStringLiteral("Europe/London")};
    QDateTime now = at(2025, 3, 20, QTime(9, 0));
};

inline QStringList titlesOf(const Insight::Section &section)
{
    QStringList titles;
    for (const Insight::Row &row : section.rows)
        titles.append(row.title);
    return titles;
}

inline QStringList sectionTitles(const Insight &card)
{
    QStringList titles;
    for (const Insight::Section &section : card.sections)
        titles.append(section.title);
    return titles;
}

inline QList<FileUrl> urls(const QList<InsightFile> &files)
{
    QList<FileUrl> found;
    for (const InsightFile &file : files)
        found.append(file.url);
    return found;
}

inline QList<std::pair<QString, QString>> minisOf(const Insight &card)
{
    QList<std::pair<QString, QString>> minis;
    for (const Insight::Mini &mini : card.minis)
        minis.append({mini.value, mini.label});
    return minis;
}

} // namespace pellam::test
