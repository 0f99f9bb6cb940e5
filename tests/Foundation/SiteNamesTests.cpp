// Site names of hosts: known sites and sub-hosts, table order, and registrable domains.
#include "Foundation/SiteNames.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

// Checks which site name a host gets. SiteNames::site looks hosts up among known sites and answers
// nothing for the rest, while SiteNames::name answers the registrable domain in lower case for an
// unknown host.
TEST(SiteNamesTest, KnownSitesMatchWholeLabelsOnly)
{
    EXPECT_EQ(SiteNames::site({u"I.PINIMG.com"_s}), u"Pinterest"_s);
    EXPECT_EQ(SiteNames::site({u"notpinimg.com"_s}), std::nullopt);
    // An unknown host does not end the search; the next one is tried.
    EXPECT_EQ(SiteNames::site({u"example.org"_s, u"www.youtube.com"_s}), u"YouTube"_s);
    EXPECT_EQ(SiteNames::site({u"amazon.com"_s}), std::nullopt); // shown names only
}

TEST(SiteNamesTest, NamesOfHosts)
{
    // "co.uk" counts as one ending, so three labels stay, while "xy.uk" does not. An IP address is
    // cut to its last two labels like any other host.
    const struct
    {
        QString host;
        QString name;
    } cases[] = {
        {u"drive.usercontent.google.com"_s, u"Google Drive"_s},
        {u"lh3.googleusercontent.com"_s, u"Google"_s},
        {u"photos.google.com"_s, u"Google Photos"_s},
        {u"smile.amazon.com"_s, u"Amazon"_s},
        {u"Example.COM"_s, u"example.com"_s},
        {u"a.b.example.com"_s, u"example.com"_s},
        {u"shop.example.co.uk"_s, u"example.co.uk"_s},
        {u"shop.example.xy.uk"_s, u"xy.uk"_s},
        {u"192.168.1.20"_s, u"1.20"_s},
    };
    for (const auto &example : cases)
        EXPECT_EQ(SiteNames::name(example.host), example.name) << example.host.toStdString();
}
