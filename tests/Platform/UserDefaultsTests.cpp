/*
 * Stores settings of several types in a file through one UserDefaults object and reads them back
 * through another. Each typed reader gives an empty optional when the key is missing or holds
 * another type, so callers need no separate check. Objects on the same file share nothing but that
 * file: a change made by one is looked for in the other after sync(). Values of unsupported types
 * that are already in the file stay there when another key is written.
 */
#include "Platform/UserDefaults.h"

#include "Support/TempFolder.h"

#include <QFile>
#include <QSize>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(UserDefaults, KeepsEachTypeAndReadsAnotherTypeAsAbsent)
{
    const test::TempFolder folder;
    const QString file = folder.filePath(u"Pellam/Quillory.conf"_s);
    // The 250 milliseconds show that a date is kept finer than whole seconds.
    const QDateTime when(QDate(2026, 3, 1), QTime(8, 30, 15, 250), Qt::UTC);
    {
        UserDefaults defaults(file);
        defaults.set(u"showsIsland"_s, false);
        defaults.set(u"soundVolume"_s, 0.4);
        defaults.set(u"sortedEver"_s, 12);
        defaults.set(u"appearance"_s, u"dark"_s);
        defaults.set(u"folders"_s, QStringList{u"/home/a/Downloads"_s, u"/home/a/Desktop"_s});
        defaults.set(u"automaticSince"_s, when);
        defaults.set(u"settings"_s, QByteArray("{\"automatic\":true}"));
    }

    // Read back by another object, as the next start does.
    const UserDefaults again(file);
    EXPECT_EQ(again.boolean(u"showsIsland"_s), false);
    EXPECT_EQ(again.number(u"soundVolume"_s), 0.4);
    // Stored as an integer and read as a floating-point number: both kinds come back through
    // number().
    EXPECT_EQ(again.number(u"sortedEver"_s), 12.0);
    EXPECT_EQ(again.string(u"appearance"_s), u"dark"_s);
    EXPECT_EQ(again.strings(u"folders"_s), (QStringList{u"/home/a/Downloads"_s, u"/home/a/Desktop"_s}));
    EXPECT_EQ(again.date(u"automaticSince"_s), when);
    EXPECT_EQ(again.data(u"settings"_s), QByteArray("{\"automatic\":true}"));

    EXPECT_EQ(again.string(u"showsIsland"_s), std::nullopt);
    EXPECT_EQ(again.boolean(u"appearance"_s), std::nullopt);
    EXPECT_EQ(again.strings(u"appearance"_s), std::nullopt);
    EXPECT_EQ(again.number(u"missing"_s), std::nullopt);
    // The seven keys set above. Asking for the missing one has not added it.
    EXPECT_EQ(again.domain().size(), 7);
}

TEST(UserDefaults, ForeignValuesReadAsAbsentButSurviveTheNextWrite)
{
    const test::TempFolder folder;
    const QString file =
        folder.write(u"Quillory.conf"_s, R"({"nested": {"a": 1}, "mixed": ["a", 2], "motion": "quick"})");
    UserDefaults defaults(file);
    EXPECT_FALSE(defaults.object(u"nested"_s).isValid());
    // One element that isn't a string makes the whole list absent, rather than giving a list with
    // just "a".
    EXPECT_EQ(defaults.strings(u"mixed"_s), std::nullopt);
    EXPECT_EQ(defaults.string(u"motion"_s), u"quick"_s);
    EXPECT_FALSE(defaults.domain().contains(u"nested"_s));

    defaults.set(u"motion"_s, u"off"_s);
    defaults.set(u"window"_s, QVariant::fromValue(QSize(3, 4))); // refused: no kept type
    // Looks into the file itself, because the object hides the nested value and so couldn't show
    // that it survived.
    const QByteArray written = contents(file);
    EXPECT_TRUE(written.contains("\"nested\"")) << written.constData();
    EXPECT_TRUE(written.contains("\"off\""));
    EXPECT_FALSE(written.contains("\"window\""));
}

TEST(UserDefaults, RemovingAKeyAndSeeingAnotherWriter)
{
    const test::TempFolder folder;
    const QString file = folder.filePath(u"Quillory.conf"_s);
    UserDefaults first(file);
    // Made before anything is written, so the value it reads later can't come from its
    // construction.
    UserDefaults second(file);
    first.set(u"importFolder"_s, u"/media/card/import"_s);
    second.sync();
    EXPECT_EQ(second.string(u"importFolder"_s), u"/media/card/import"_s);

    first.remove(u"importFolder"_s);
    // A key that is gone from the file must also go from memory, so merging the file into the old
    // values would not be enough.
    second.sync();
    EXPECT_EQ(second.string(u"importFolder"_s), std::nullopt);
}
