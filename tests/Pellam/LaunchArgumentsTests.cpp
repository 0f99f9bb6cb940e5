/*
 * Checks that launch arguments are read strictly by type. Each test parses a list of arguments
 * into a domain, wraps it in LaunchArguments and compares the typed reads; a missing key or a
 * value of the wrong shape gives nullopt.
 */
#include "Model/LaunchArguments.h"

#include "Platform/ArgumentDomain.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

LaunchArguments given(const QStringList &arguments)
{
    return LaunchArguments(ArgumentDomain::parse(arguments));
}

} // namespace

TEST(LaunchArguments, NumbersAreReadWholeInTheCLocale)
{
    struct Case
    {
        QString text;
        std::optional<double> number;
    };
    // Blanks aren't trimmed and a comma is no decimal point, so "12 " and "12,5" give nullopt
    // rather than 12.
    const Case cases[] = {
        {u"12"_s, 12.0},       {u"-0.5"_s, -0.5},         {u"12x"_s, std::nullopt}, {u" 12"_s, std::nullopt},
        {u""_s, std::nullopt}, {u"12,5"_s, std::nullopt}, {u"12 "_s, std::nullopt},
    };
    for (const auto &[text, number] : cases)
        EXPECT_EQ(given({u"-sortedEver"_s, text}).number(u"sortedEver"_s), number) << text.toStdString();
    EXPECT_EQ(given({}).number(u"sortedEver"_s), std::nullopt);
    EXPECT_EQ(given({u"-sortedEver"_s, u"(1, 2)"_s}).number(u"sortedEver"_s), std::nullopt);
}

TEST(LaunchArguments, AListIsNoStringAndAPlainPathIsNoList)
{
    const auto single = given({u"-folders"_s, u"/home/ada/Inbox"_s});
    EXPECT_EQ(single.strings(u"folders"_s), std::nullopt);
    EXPECT_EQ(single.string(u"folders"_s), u"/home/ada/Inbox"_s);

    // The quotes keep "a b" together as one element, and the ~ comes through unexpanded.
    const auto list = given({u"-folders"_s, uR"(("/home/ada/a b", ~/Inbox))"_s});
    EXPECT_EQ(list.strings(u"folders"_s), (QStringList{u"/home/ada/a b"_s, u"~/Inbox"_s}));
    EXPECT_EQ(list.string(u"folders"_s), std::nullopt);
    EXPECT_EQ(list.string(u"season"_s), std::nullopt);
}
