// Matching only at given places gives what matching everywhere gives there.
#include "Foundation/Regex.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

TEST(Regex, MatchesAtGivenPlacesOnly)
{
    const Regex pattern(u"(?<!\\p{L})tot(al)?"_s, Regex::caseInsensitive);
    const QString text = u"subtotal, Total and total"_s;
    const auto startsOf = [&](const QList<Regex::Match> &found) {
        QList<qsizetype> starts;
        for (const Regex::Match &match : found)
            starts.append(match.ranges[0].start);
        return starts;
    };
    // The look-behind sees the text before a place: "total" in "subtotal" is no match.
    EXPECT_EQ(startsOf(pattern.matchesAt(text, {3, 10, 20})), (QList<qsizetype>{10, 20}));
    EXPECT_EQ(startsOf(pattern.matchesAt(text, {0, 1, 2, 3, 10, 20})), startsOf(pattern.matches(text)));
    // A place inside an earlier match is passed over, as a search would pass over it.
    const Regex run(u"a+"_s);
    EXPECT_EQ(startsOf(run.matchesAt(u"aaa ba"_s, {0, 1, 5})), (QList<qsizetype>{0, 5}));
    EXPECT_EQ(pattern.matchesAt(text, {10}).first().captured(text, 1), u"al"_s);
    EXPECT_TRUE(pattern.matchesAt(text, {}).isEmpty());
    EXPECT_TRUE(pattern.matchesAt(text, {text.size() + 1}).isEmpty());
    EXPECT_TRUE(Regex(u"("_s).matchesAt(text, {0}).isEmpty());
}
