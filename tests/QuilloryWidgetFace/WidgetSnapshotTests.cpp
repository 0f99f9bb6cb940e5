/*
 * Checks how a widget summary is written to its file, read back, and found on disk. Saving and
 * loading go through real files in temporary folders, while the reading rules are tried on JSON
 * text through `decoded`. A summary that breaks a rule gives no value at all rather than a partly
 * filled one. The remaining tests cover the identity of an item, the place of the file under the
 * data folder, and the built-in sample.
 */
#include "WidgetSnapshot.h"

#include "Support/ScopedVariable.h"
#include "Support/TempFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Takes dates with or without a fraction of a second; both kinds are used below.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

// The mask keeps the permission bits and drops the file type. A path that can't be read gives 0,
// which matches none of the expected modes.
mode_t modeOf(const QString &path)
{
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A file that can't be opened reads as empty, so the comparison with the expected text fails.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(WidgetSnapshot, SavesWholeSecondsAndLoadsBackUnequalWhenTheDateHadAFraction)
{
    const test::TempFolder folder;
    // Neither `support` nor `Pellam` exists yet, so save has to make both.
    const FileUrl file = FileUrl::fromPath(folder.filePath(u"support/Pellam/widget.json"_s));
    const WidgetSnapshot snapshot{
        .waiting = 3,
        .sortedToday = 1,
        .sortedThisWeek = 9,
        .comingUp = {WidgetSnapshot::Due{.title = u"Pay Acme"_s, .date = utc("2024-03-05T10:20:30.500Z")}}};
    snapshot.save(file);

    // The keys come out in alphabetical order, the half second is cut off, and an item without an
    // amount has no "amount" key at all.
    EXPECT_EQ(readAll(file.path()), R"({"comingUp":[{"date":"2024-03-05T10:20:30Z","title":"Pay Acme"}],)"
                                    R"("sortedThisWeek":9,"sortedToday":1,"waiting":3})");
    const auto loaded = WidgetSnapshot::load(file);
    ASSERT_TRUE(loaded);
    // Saved as 10:20:30.500 and loaded as 10:20:30, so the two summaries are not equal.
    EXPECT_NE(*loaded, snapshot);
    EXPECT_EQ(loaded->comingUp[0].date, utc("2024-03-05T10:20:30Z"));
    // Private: vendors and amounts. The missing folders were made for this user alone.
    EXPECT_EQ(modeOf(file.path()), 0600u);
    EXPECT_EQ(modeOf(folder.filePath(u"support/Pellam"_s)), 0700u);
    EXPECT_EQ(modeOf(folder.filePath(u"support"_s)), 0700u);

    // A date of whole seconds loses nothing, so this one comes back equal, amount included. It
    // also replaces the file written above.
    const WidgetSnapshot whole{.comingUp = {WidgetSnapshot::Due{.title = u"Pay Figma, Inc."_s,
                                                                .amount = u"$45.00"_s,
                                                                .date = utc("2024-03-05T10:20:30Z")}}};
    whole.save(file);
    EXPECT_EQ(WidgetSnapshot::load(file), whole);
}

TEST(WidgetSnapshot, ReadsTheFileByItsRules)
{
    struct Case
    {
        const char *json;
        std::optional<WidgetSnapshot> expected;
    };
    const QDateTime date = utc("2024-03-05T10:20:30Z");
    const WidgetSnapshot one{.waiting = 1,
                             .sortedToday = 2,
                             .sortedThisWeek = 3,
                             .comingUp = {WidgetSnapshot::Due{.title = u"Renew passport"_s, .date = date}}};
    const WidgetSnapshot none{.waiting = 1, .sortedToday = 2, .sortedThisWeek = 3};
    // Accepted: a null amount, which is the same as none; unknown keys; and another time zone,
    // since 11:20:30+01:00 is 10:20:30Z. Refused: a missing list, a count that is a fraction or a
    // string, a numeric amount, a fraction of a second, a date without its T and zone, 29 February
    // in 2023, which is no leap year, an item without a title, and text that isn't a JSON object.
    const Case cases[] = {
        {R"({"waiting":1,"sortedToday":2,"sortedThisWeek":3,"comingUp":[{"title":"Renew passport","amount":null,"date":"2024-03-05T10:20:30Z"}]})",
         one},
        {R"({"extra":true,"waiting":1,"sortedToday":2,"sortedThisWeek":3,"comingUp":[{"title":"Renew passport","date":"2024-03-05T11:20:30+01:00","more":1}]})",
         one},
        {R"({"waiting":1,"sortedToday":2,"sortedThisWeek":3,"comingUp":[]})", none},
        {R"({"waiting":1,"sortedToday":2,"sortedThisWeek":3})", std::nullopt},
        {R"({"waiting":1.5,"sortedToday":2,"sortedThisWeek":3,"comingUp":[]})", std::nullopt},
        {R"({"waiting":"1","sortedToday":2,"sortedThisWeek":3,"comingUp":[]})", std::nullopt},
        {R"({"waiting":1,"sortedToday":2,"sortedThisWeek":3,"comingUp":[{"title":"A","amount":5,"date":"2024-03-05T10:20:30Z"}]})",
         std::nullopt},
        {R"({"waiting":1,"sortedToday":2,"sortedThisWeek":3,"comingUp":[{"title":"A","date":"2024-03-05T10:20:30.5Z"}]})",
         std::nullopt},
        {R"({"waiting":1,"sortedToday":2,"sortedThisWeek":3,"comingUp":[{"title":"A","date":"2024-03-05 10:20:30"}]})",
         std::nullopt},
        {R"({"waiting":1,"sortedToday":2,"sortedThisWeek":3,"comingUp":[{"title":"A","date":"2023-02-29T10:20:30Z"}]})",
         std::nullopt},
        {R"({"waiting":1,"sortedToday":2,"sortedThisWeek":3,"comingUp":[{"date":"2024-03-05T10:20:30Z"}]})",
         std::nullopt},
        {R"([1,2])", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const Case &item : cases)
        EXPECT_EQ(WidgetSnapshot::decoded(item.json), item.expected) << item.json;

    const test::TempFolder folder;
    EXPECT_FALSE(WidgetSnapshot::load(FileUrl::fromPath(folder.filePath(u"missing.json"_s))));
}

TEST(WidgetSnapshot, AnItemIsKnownByItsTitleAndDate)
{
    const QDateTime date = utc("2024-03-05T10:20:30Z");
    // The two differ in their amount alone: they have the same id but are not equal. One second's
    // difference in the date is enough for another id.
    const WidgetSnapshot::Due a{.title = u"Pay Acme"_s, .amount = u"$1"_s, .date = date};
    const WidgetSnapshot::Due b{.title = u"Pay Acme"_s, .date = date};
    EXPECT_EQ(a.id(), b.id());
    EXPECT_NE(a, b);
    EXPECT_NE(a.id(), (WidgetSnapshot::Due{.title = u"Pay Acme"_s, .date = date.addSecs(1)}.id()));
}

TEST(WidgetSnapshot, TheFileLivesInTheSupportFolder)
{
    {
        // The block ends this variable's life before the next one sets the same name.
        const test::ScopedVariable data("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(WidgetSnapshot::file().path(), u"/srv/data/Pellam/widget.json"_s);
    }
    // A relative data folder is no data folder: the home folder's is used.
    const test::ScopedVariable data("XDG_DATA_HOME", "relative");
    // The expected home comes from the user database, not from HOME. The entry belongs to the C
    // library and must not be freed.
    passwd *entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(WidgetSnapshot::file().path(), QFile::decodeName(entry->pw_dir) + u"/.local/share/Pellam/widget.json"_s);
}

TEST(WidgetSnapshot, TheSampleHoldsThreeItemsDaysApart)
{
    const WidgetSnapshot &sample = WidgetSnapshot::sample();
    EXPECT_EQ(sample.waiting, 12);
    EXPECT_EQ(sample.sortedToday, 7);
    EXPECT_EQ(sample.sortedThisWeek, 34);
    ASSERT_EQ(sample.comingUp.size(), 3);
    EXPECT_EQ(sample.comingUp[0].amount, u"₹2,846.00"_s);
    EXPECT_EQ(sample.comingUp[1].title, u"Pay Figma, Inc."_s);
    EXPECT_FALSE(sample.comingUp[2].amount);
    // The first item is due after 2 days (172800 seconds) and the last after 40 (3456000), so they
    // lie 38 days apart.
    EXPECT_EQ(sample.comingUp[0].date.secsTo(sample.comingUp[2].date), 3456000 - 172800);
    // The same address both times: the sample is one shared object, not a copy for each call.
    EXPECT_EQ(&WidgetSnapshot::sample(), &sample);
}
