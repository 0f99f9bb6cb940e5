// Apertium pairs found by their mode files, and translation runs that succeed, fail, run late or print too much.
#include "Platform/Apertium.h"

#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// An Apertium whose program is a small shell script of the test's own.
Apertium fakeApertium(const test::TempFolder &folder, const QByteArray &script)
{
    // The script has one fixed name, so a second call with the same folder replaces the first
    // script, and the folder must outlive the runs.
    const QString path = folder.write(u"apertium"_s, "#!/bin/sh\n" + script + "\n");
    // Without the execute permission the script could not be started as a program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Apertium apertium;
    apertium.program = path;
    apertium.milliseconds = 2000;
    return apertium;
}

} // namespace

TEST(Apertium, DirectionsComeFromModeFiles)
{
    const test::TempFolder folder;
    // The mode files are empty: their names alone decide which directions exist.
    folder.write(u"modes/eng-spa.mode"_s);
    folder.write(u"modes/fr-ca.mode"_s);
    Apertium apertium;
    apertium.modesFolder = folder.filePath(u"modes"_s);

    // Two-letter codes find a mode named with three-letter ones, while fr-ca is found under its
    // short codes. A pair works one way only, so es to en gives nothing although eng-spa is there.
    // An empty code or one with path characters gives nothing either.
    EXPECT_EQ(apertium.direction(u"en"_s, u"es"_s), u"eng-spa"_s);
    EXPECT_EQ(apertium.direction(u"eng"_s, u"spa"_s), u"eng-spa"_s);
    EXPECT_EQ(apertium.direction(u"fr"_s, u"ca"_s), u"fr-ca"_s);
    EXPECT_EQ(apertium.direction(u"es"_s, u"en"_s), std::nullopt);
    EXPECT_EQ(apertium.direction(u"en"_s, u"fi"_s), std::nullopt);
    EXPECT_EQ(apertium.direction(QString(), u"es"_s), std::nullopt);
    EXPECT_EQ(apertium.direction(u"../x"_s, u"es"_s), std::nullopt);
}

TEST(Apertium, TranslatesLinesOneForOneWithTheInstalledPair)
{
    const Apertium apertium;
    const auto direction = apertium.direction(u"en"_s, u"es"_s);
    // This test uses the machine's own Apertium, so it is skipped where the pair is absent.
    if (!direction)
        GTEST_SKIP() << "the English-Spanish pair of Apertium is not installed";
    const auto lines = test::await(apertium.translate(*direction, {u"The dog"_s, u"Hello world"_s, u"$(date)"_s}));
    ASSERT_TRUE(lines);
    // Stops the test before at() could reach past the end of a shorter list.
    ASSERT_EQ(lines->size(), 3);
    EXPECT_EQ(lines->at(0), u"El perro"_s);
    EXPECT_TRUE(lines->at(1).startsWith(u"Hola"_s));
    EXPECT_TRUE(lines->at(2).startsWith(u"$("_s)); // the shell never sees the text
}

TEST(Apertium, ARunThatFailsGivesNothing)
{
    const test::TempFolder folder;
    const struct
    {
        const char *why;
        QByteArray script;
        int milliseconds;
    } rows[] = {
        {"exit code", "cat >/dev/null; exit 3", 2000},
        {"too many lines", "cat; echo one more", 2000},
        {"too few lines", "head -n 1", 2000},
        {"too much output", "cat >/dev/null; yes translated", 2000},
        {"late", "exec sleep 30", 200},
    };
    for (const auto &row : rows) {
        Apertium apertium = fakeApertium(folder, row.script);
        apertium.milliseconds = row.milliseconds;
        EXPECT_EQ(test::await(apertium.translate(u"eng-spa"_s, {u"one"_s, u"two"_s})), std::nullopt) << row.why;
    }
    // A program that can't be started ends like a failed run, with no value.
    Apertium missing;
    missing.program = folder.filePath(u"no such program"_s);
    EXPECT_EQ(test::await(missing.translate(u"eng-spa"_s, {u"one"_s})), std::nullopt);
}

TEST(Apertium, TheProgramGetsPlainArgumentsAndTheTextOnItsInput)
{
    const test::TempFolder folder;
    const QString arguments = folder.filePath(u"arguments"_s);
    // Writes each argument on a line of its own, then returns the input in capitals. That shows
    // the text arrived on the input, and the quoted "$@" would reveal an argument that had been
    // split or joined.
    const Apertium apertium = fakeApertium(folder, "printf '%s\\n' \"$@\" > '" + arguments.toUtf8() + "'; tr a-z A-Z");
    const auto lines = test::await(apertium.translate(u"eng-spa"_s, {u"one; rm -rf x"_s, u"`two`"_s}));
    // Semicolon and backquotes come back unchanged, so no shell has interpreted them.
    EXPECT_EQ(lines, (QStringList{u"ONE; RM -RF X"_s, u"`TWO`"_s}));
    QFile file(arguments);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "-u\n-f\nline\neng-spa\n");
}
