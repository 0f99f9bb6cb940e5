// The date search files an item under: the name first, then the first sighting, then birth or modification, and
// never the status-change time that copies, restores, mode changes and renames move.
#include "Search/ItemDate.h"

#include "Files/StatusChange.h"
#include "Platform/FirstSeen.h"
#include "Search/SearchItem.h"
#include "Support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the date an item is filed under in two ways: a table feeds ItemDate::chosen hand-built
// names, sightings and file times, then ItemDate::of dates a real file in a temporary folder.
// Dates read from a name are expected at local midnight, while sightings and file times are UTC
// instants. The steps of the second test build on each other: each one works on the file as the
// step before left it and compares with the date taken at the start.
QDateTime localMidnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::LocalTime);
}

QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

TEST(ItemDate, NameThenFirstSightingThenTheEarlierOfBirthAndModification)
{
    // The three times run backwards, with modification before birth and birth before the sighting,
    // so each result tells which source it came from. One row swaps birth and modification to show
    // that the earlier wins whichever field holds it.
    const QDateTime seen = utc("2025-06-01T08:00:00Z");
    const QDateTime born = utc("2025-05-01T08:00:00Z");
    const QDateTime modified = utc("2024-11-20T08:00:00Z");
    const struct
    {
        const char *name;
        QString baseName;
        std::optional<QDateTime> firstSeen;
        std::optional<QDateTime> born;
        std::optional<QDateTime> modified;
        QDateTime expected;
    } cases[] = {
        {"a day in the name", u"IMG_20240315_123456"_s, seen, born, modified, localMidnight(2024, 3, 15)},
        {"a month stamp at the end", u"Invoice Acme 2025-03"_s, seen, born, modified, localMidnight(2025, 3, 1)},
        {"a month stamp at the start", u"2025-02 Rent"_s, seen, born, modified, localMidnight(2025, 2, 1)},
        {"no month thirteen", u"Invoice 2025-13"_s, seen, born, modified, seen},
        {"first seen", u"Scan"_s, seen, born, modified, seen},
        {"a copy keeps its old modification", u"Scan"_s, std::nullopt, born, modified, modified},
        {"birth before modification", u"Scan"_s, std::nullopt, modified, born, modified},
        {"no birth kept", u"Scan"_s, std::nullopt, std::nullopt, modified, modified},
        {"nothing known", u"Scan"_s, std::nullopt, std::nullopt, std::nullopt, SearchItem::distantPast()},
    };
    for (const auto &c : cases) {
        FileStatus status;
        // A missing birth stays an empty optional, while a missing modification is written as
        // unknownFileTime, because that field always holds a value.
        status.born = c.born ? std::optional(toFileTime(*c.born)) : std::nullopt;
        status.modified = c.modified ? toFileTime(*c.modified) : unknownFileTime;
        // The status-change time is today's: it must never show through.
        status.statusChanged = toFileTime(QDateTime::currentDateTimeUtc());
        EXPECT_EQ(ItemDate::chosen(c.baseName, c.firstSeen, status), c.expected) << c.name;
    }
}

TEST(ItemDate, ModeChangesAndRenamesLeaveTheDateWhereItWas)
{
    const test::TempFolder temp;
    // The file itself is made now, so a date 400 days back can only come from the modification
    // time.
    const QDateTime lastYear = QDateTime::currentDateTimeUtc().addDays(-400);
    QString path = temp.write(u"Scan.pdf"_s, "x");
    {
        // setFileTime needs an open file, and the block closes it again before the path is dated
        // and renamed.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(lastYear, QFileDevice::FileModificationTime));
    }
    FileUrl url = FileUrl::fromPath(path);
    const QDateTime dated = ItemDate::of(url);
    EXPECT_EQ(dated.toMSecsSinceEpoch(), lastYear.toMSecsSinceEpoch());

    ASSERT_TRUE(test::changeStatus(url, test::statusOf(url).statusChanged));
    EXPECT_EQ(ItemDate::of(url), dated) << "after a mode change";

    const QString renamed = temp.filePath(u"Scan renamed.pdf"_s);
    ASSERT_EQ(std::rename(QFile::encodeName(path).constData(), QFile::encodeName(renamed).constData()), 0);
    // The old path names nothing after the rename, so the URL is built again from the new one.
    url = FileUrl::fromPath(renamed);
    EXPECT_EQ(ItemDate::of(url), dated) << "after a rename";

    // Once the file is seen in its folder, the sighting is its date.
    const FileStatus status = test::statusOf(url);
    // Noting the file with its status makes the status-change time its sighting, and the sighting
    // goes before the modification time 400 days back.
    FirstSeen::shared().note(url, status);
    EXPECT_EQ(ItemDate::of(url), toDateTime(status.statusChanged));
    // The store is shared by the whole process, so the entry is taken out again before later
    // checks run.
    FirstSeen::shared().forget(url);

    // A file gone is dated by its name alone.
    EXPECT_EQ(ItemDate::of(FileUrl::fromPath(temp.filePath(u"Gone 2025-04.pdf"_s))), localMidnight(2025, 4, 1));
}
