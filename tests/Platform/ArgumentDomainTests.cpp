/*
 * Checks how command-line words become named settings: a word with one dash takes the next word as
 * its value, and a value written as a parenthesized list becomes a list of strings. Words that
 * don't form such a pair are left out.
 */
#include "Platform/ArgumentDomain.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

TEST(ArgumentDomain, PairsOfNamesAndValues)
{
    // The stray word has no name before it and -last has no value after it, so both drop out. The
    // second -season wins, which leaves three settings.
    const QVariantMap values =
        ArgumentDomain::parse({u"-appearance"_s, u"dark"_s, u"stray"_s, u"-folders"_s, uR"(("/a b", /c))"_s,
                               u"-season"_s, u"winter"_s, u"-season"_s, u"summer"_s, u"-last"_s});
    EXPECT_EQ(values.value(u"appearance"_s), u"dark"_s);
    EXPECT_EQ(values.value(u"folders"_s), (QStringList{u"/a b"_s, u"/c"_s}));
    EXPECT_EQ(values.value(u"season"_s), u"summer"_s);
    EXPECT_EQ(values.size(), 3);
    EXPECT_FALSE(values.contains(u"last"_s));
}

TEST(ArgumentDomain, TheApplicationsOwnOptionsAreNoPairs)
{
    // The -folders right after --sort-folder starts no pair, and nothing after the bare -- is
    // read.
    const QVariantMap values =
        ArgumentDomain::parse({u"--at-login"_s, u"-season"_s, u"winter"_s, u"--find"_s, u"-appearance"_s,
                               u"--service"_s, u"sort"_s, u"--sort-folder"_s, u"-folders"_s, u"--sort-downloads"_s,
                               u"-appearance"_s, u"dark"_s, u"--"_s, u"-x"_s, u"y"_s});
    EXPECT_EQ(values, (QVariantMap{{u"season"_s, u"winter"_s}, {u"appearance"_s, u"dark"_s}}));
}

TEST(ArgumentDomain, ListsAndTextsThatAreNoList)
{
    struct Case
    {
        QString text;
        std::optional<QStringList> list;
    };
    // Quotes protect a comma, and a backslash protects a quote. An empty list is still a list,
    // unlike malformed text, which gives no value.
    const Case cases[] = {
        {u"()"_s, QStringList{}},
        {u"(a)"_s, QStringList{u"a"_s}},
        {uR"( ( "x, y" , "q\"uote" ) )"_s, QStringList{u"x, y"_s, uR"(q"uote)"_s}},
        {u"/home/a/Downloads"_s, std::nullopt},
        {u"(a,)"_s, std::nullopt},
        {u"(a,,b)"_s, std::nullopt},
        {uR"(("open)"_s, std::nullopt},
        {uR"(("a" "b"))"_s, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ArgumentDomain::list(c.text), c.list) << c.text.toStdString();
}
