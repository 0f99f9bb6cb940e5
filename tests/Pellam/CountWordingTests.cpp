#include "Look/CountWording.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

// One takes the table's singular, every other count the sentence as it is, with the count written in.
TEST(CountWording, OneTakesItsSingularFromTheTable)
{
    const struct
    {
        QString many;
        qint64 count;
        QString said;
    } cases[] = {
        {u"%lld sets of nearly the same photo"_s, 1, u"1 set of nearly the same photo"_s},
        {u"%lld sets of nearly the same photo"_s, 2, u"2 sets of nearly the same photo"_s},
        {u"%lld sets of nearly the same photo"_s, 0, u"0 sets of nearly the same photo"_s},
        {u"%lld copies gathered"_s, 1, u"1 copy gathered"_s},
        {u"%lld copies gathered"_s, 12, u"12 copies gathered"_s},
        {u"Review %lld suggestions\u2026"_s, 1, u"Review 1 suggestion\u2026"_s},
        {u"Sort Just These %lld"_s, 1, u"Sort Just This File"_s},
        {u"Sort Just These %lld"_s, 3, u"Sort Just These 3"_s},
        {u"files waiting"_s, 1, u"file waiting"_s},
        {u"files waiting"_s, -1, u"files waiting"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.many.toStdString() + " " + std::to_string(c.count));
        EXPECT_EQ(CountWording::counted(c.count, c.many), c.said);
    }
    // A "%1" is left for the caller.
    EXPECT_EQ(CountWording::forCount(1, u"%1 items"_s).arg(1), u"1 item"_s);
    EXPECT_EQ(CountWording::forCount(1, u"Ready to sort %@ files?"_s), u"Ready to sort %@ file?"_s);
}

// A sentence missing from the table reads as itself for one, and says so in the log.
TEST(CountWording, ASentenceTheTableLacksIsLogged)
{
    test::LogCapture log;
    EXPECT_EQ(CountWording::counted(1, u"%lld gizmos"_s), u"1 gizmos"_s);
    const QStringList lines = log.messages("quillory.look");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(u"No wording for one in the plural table"_s));
}
