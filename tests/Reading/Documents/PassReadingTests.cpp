// Wallet passes written by the test: sender, title and the fields of each group.
#include "Reading/Documents/PassReading.h"
#include "Support/TempFolder.h"
#include "Support/ZipWriting.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::PassReading;

namespace {

// Holds the folder as a member, so the archives written through zip() last as long as the test
// that reads them, and a further test would begin with a fresh folder.
class PassReadingTest : public testing::Test
{
protected:
    FileUrl zip(const QString &name, const QList<test::ZipMember> &members)
    {
        return FileUrl::fromPath(folder.write(name, test::zipArchive(members)));
    }

    test::TempFolder folder;
};

} // namespace

TEST_F(PassReadingTest, PassGivesSenderTitleAndFields)
{
    // Mixes good fields with awkward ones: a value that is a number, a field without a label, an
    // empty field and a group that is not a list. None of them may stop the others from being
    // read.
    const QByteArray json = R"({"organizationName":"Skyways Air","description":"Boarding pass for flight 12",
        "boardingPass":{"headerFields":[{"label":"Gate","value":12}],"primaryFields":[{"value":"LHR"},{}],
        "backFields":"not a list"},"relevantDate":"2024-05-01T09:00+01:00"})";
    const auto content = pass(zip(u"flight.pkpass"_s, {{u"pass.json"_s, json}}), {});
    ASSERT_TRUE(content);
    EXPECT_EQ(content->sender, u"Skyways Air"_s);
    EXPECT_EQ(content->documentTitle, u"Skyways Air"_s);
    // The number reads as "Gate 12", and the date loses its time and zone.
    EXPECT_EQ(content->text, u"Skyways Air\nBoarding pass for flight 12\nBoarding pass\nGate 12\nLHR\n\n2024-05-01"_s);

    const auto oneWord =
        pass(zip(u"shop.pkpass"_s, {{u"pass.json"_s, R"({"organizationName":"Acme","description":"Card"})"}}), {});
    EXPECT_EQ(oneWord->documentTitle, u"Card"_s);
    // Valid JSON, but a list where an object is needed, so there is no content at all.
    EXPECT_EQ(pass(zip(u"bad.pkpass"_s, {{u"pass.json"_s, "[1]"}}), {}), std::nullopt);
}
