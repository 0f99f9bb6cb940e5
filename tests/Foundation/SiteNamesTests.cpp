// Site names of hosts: known sites and sub-hosts, table order, and registrable domains.
#include "Foundation/SiteNames.h"

#include <gtest/gtest.h>

using namespace pellam;

TEST(SiteNamesTest, KnownSitesMatchWholeLabelsOnly)
{
    EXPECT_EQ(SiteNames::site({u"I.PINIMG.com"_qs}), u"Pinterest"_qs);
    EXPECT_EQ(SiteNames::site({u"notpinimg.com"_qs}), std::nullopt);
    EXPECT_EQ(SiteNames::site({u"example.org"_qs, u"www.youtube.com"_qs}), u"YouTube"_qs);
    EXPECT_EQ(SiteNames::site({u"amazon.com"_qs}), std::nullopt); // shown names only
}

TEST(SiteNamesTest, NamesOfHosts)
{
    const struct
    {
        QString host;
        QString name;
    } cases[] = {
        {u"drive.usercontent.google.com"_qs, u"Google Drive"_qs},
        {u"lh3.googleusercontent.com"_qs, u"Google"_qs},
        {u"photos.google.com"_qs, u"Google Photos"_qs},
        {u"smile.amazon.com"_qs, u"Amazon"_qs},
        {u"Example.COM"_qs, u"example.com"_qs},
        {u"a.b.example.com"_qs, u"example.com"_qs},
        {u"shop.example.co.uk"_qs, u"example.co.uk"_qs},
        {u"shop.example.xy.uk"_qs, u"xy.uk"_qs},
        {u"192.168.1.20"_qs, u"1.20"_qs},
    };
    for (const auto &example : cases)
        EXPECT_EQ(SiteNames::name(example.host), example.name) << example.host.toStdString();
}
