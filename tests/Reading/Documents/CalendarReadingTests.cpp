// Calendar files and contact cards written by the test: the first event, the formatted name, unfolded lines.
#include "Reading/Documents/CalendarReading.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::CalendarReading;

namespace {

// Writes calendar files and contact cards as raw bytes and checks the title and text lines that
// calendar() and contact() return. Both join folded lines and undo escapes before the values are
// compared, and both give no result when the main value can't be had.
class CalendarReadingTest : public testing::Test
{
protected:
    FileUrl write(const QString &name, const QByteArray &bytes) { return FileUrl::fromPath(folder.write(name, bytes)); }

    test::TempFolder folder;
};

} // namespace

TEST_F(CalendarReadingTest, CalendarFirstEventAndStartDate)
{
    // A line that starts with a space continues the one before, so "Main St" and "reet 4" join
    // without a gap. The second SUMMARY changes nothing.
    const FileUrl url =
        write(u"event.ics"_s, "BEGIN:VEVENT\r\nSUMMARY;LANGUAGE=en:Dentist\r\nLOCATION:Main St\r\n"
                              " reet 4\r\nDTSTART:20240501T090000Z\r\nSUMMARY:Second\r\nEND:VEVENT\r\n");
    const auto content = calendar(url);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->documentTitle, u"Dentist"_s);
    EXPECT_EQ(content->text, u"Dentist\nMain Street 4\n2024-05-01"_s);
    // Seven digits are too few for a date, so the text ends with the title.
    EXPECT_EQ(calendar(write(u"short.ics"_s, "SUMMARY:X\nDTSTART:2024050\n"))->text, u"X"_s);
    EXPECT_EQ(calendar(write(u"latin.ics"_s, "SUMMARY:Caf\xe9\n")), std::nullopt);
}

TEST_F(CalendarReadingTest, ContactNeedsAFormattedName)
{
    // The file holds a backslash before the comma, which is dropped, and a backslash with n, which
    // becomes a space.
    const auto content = contact(write(u"card.vcf"_s, "BEGIN:VCARD\nFN:Ann Lee\nORG:Acme\\, Inc;Sales\nTITLE:Boss\\;"
                                                      "Chief\\nOne\nEND:VCARD\n"));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->documentTitle, u"Ann Lee"_s);
    EXPECT_EQ(content->text, u"Ann Lee\nAcme, Inc;Sales\nBoss\\;Chief One"_s);
    EXPECT_EQ(contact(write(u"org.vcf"_s, "BEGIN:VCARD\nORG:Acme\nEND:VCARD\n")), std::nullopt);
}
