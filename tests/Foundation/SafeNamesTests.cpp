// Names made safe: separators, forbidden and invisible characters, spacing, edges and device names.
#include "Foundation/SafeNames.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

// Checks that free text becomes a name fit for a file or folder. Each raw name goes through
// SafeNames::sanitize once and is compared with the exact result, so spacing and dashes count as
// much as the removed characters. A name with nothing usable in it becomes empty, which callers
// have to expect.
TEST(SafeNames, SanitizeMakesNamesSafe)
{
    // Device names match in any letter case and keep their own spelling, so "Lpt9" becomes "Lpt9
    // file". Whole names count, so "CONSOLE" is left alone.
    const std::pair<QString, QString> rows[] = {
        {u"Re: Offer/Contract"_s, u"Re - Offer-Contract"_s},
        {u"What?"_s, u"What"_s},
        {u"  -- Minutes --  "_s, u"Minutes"_s},
        {u"Electricity bill- March"_s, u"Electricity bill - March"_s},
        {u"Kranken- und Pflegekasse"_s, u"Kranken- und Pflegekasse"_s},
        {u"Pre- and post-war"_s, u"Pre- and post-war"_s},
        {u"a\\b|c"_s, u"a-b-c"_s},
        {u"\"Big\" <deal> *now*"_s, u"Big deal now"_s},
        {u"Left\u200Fright\u0007"_s, u"Leftright"_s},
        {u"Two   spaces\u00A0here"_s, u"Two spaces here"_s},
        {u"Invoice\nNo 5\tpaid"_s, u"Invoice No 5 paid"_s},
        {u"..hidden,;'"_s, u"hidden"_s},
        {u"con"_s, u"con file"_s},
        {u"Lpt9"_s, u"Lpt9 file"_s},
        {u"NUL"_s, u"NUL file"_s},
        {u"COM0"_s, u"COM0"_s},
        {u"CONSOLE"_s, u"CONSOLE"_s},
        {u".."_s, QString()},
        {QString(), QString()},
    };
    for (const auto &[raw, clean] : rows)
        EXPECT_EQ(SafeNames::sanitize(raw), clean) << raw.toStdString();
    EXPECT_EQ(SafeNames::reservedNames().size(), 22);
}
