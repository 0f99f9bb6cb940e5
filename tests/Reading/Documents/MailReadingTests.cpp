// Mail messages written by the test: headers, encoded words, senders, multipart bodies and the read limit.
#include "Reading/Documents/MailReading.h"
#include "Reading/Formats.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

using namespace pellam;
using namespace pellam::Formats;

namespace {

class MailReadingTest : public testing::Test
{
protected:
    FileContent read(const QByteArray &message, const QString &name = u"message.eml"_qs)
    {
        const auto content = email(FileUrl::fromPath(folder.write(name, message)));
        return content ? finished(*content) : FileContent();
    }

    test::TempFolder folder;
};

} // namespace

TEST(MailHeadersTest, EncodedWordsDecodeOrStay)
{
    const struct
    {
        QString value;
        QString decoded;
    } cases[] = {
        {u"=?UTF-8?B?Q2Fmw6k=?="_qs, u"Café"_qs},
        {u"=?ISO-8859-1?B?Q2Fm6Q==?="_qs, u"=?ISO-8859-1?B?Q2Fm6Q==?="_qs}, // Latin-1 bytes are no UTF-8
        {u"=?utf-8?q?Hello_there?= =?utf-8?Q?=C3=A9t=C3=A9?="_qs, u"Hello there été"_qs},
        {u"plain subject"_qs, u"plain subject"_qs},
    };
    for (const auto &example : cases)
        EXPECT_EQ(decodeWords(example.value), example.decoded) << example.value.toStdString();
}

TEST(MailHeadersTest, FoldedHeadersUnfoldAndTheLastOccurrenceWins)
{
    const MailMessage message =
        splitHeaders(u"Subject: Quarterly\n  report\nX: one\nX: two\nno colon here\n\nBody\n\nmore"_qs);
    EXPECT_EQ(message.headers.value(u"subject"_qs), u"Quarterly report"_qs);
    EXPECT_EQ(message.headers.value(u"x"_qs), u"two"_qs);
    EXPECT_EQ(message.body, u"Body\n\nmore"_qs);
    EXPECT_EQ(splitHeaders(u"From: a@b.com"_qs).body, QString());
}

TEST(MailHeadersTest, QuotedPrintableNeedsUtf8)
{
    EXPECT_EQ(quotedPrintable(u"caf=C3=A9 =3D soft=\nbreak=4"_qs), u"café = softbreak=4"_qs);
    EXPECT_EQ(quotedPrintable(u"caf=E9"_qs), std::nullopt);
}

TEST(MailHeadersTest, SenderNamesFromDisplayNamesAndDomains)
{
    const struct
    {
        QString from;
        std::optional<QString> name;
    } cases[] = {
        {u"Jane Doe <jane@example.com>"_qs, u"Jane Doe"_qs},
        {u"\"Acme Billing\" <billing@acme.com>"_qs, u"Acme Billing"_qs},
        {u"orders@shop.acme.com"_qs, u"acme.com"_qs},
        {u"<noreply@news.gmail.com>"_qs, std::nullopt},
        {u"hello@info.com"_qs, std::nullopt},
        {u"no address"_qs, u"no address"_qs},
        {u"someone@"_qs, std::nullopt},
        {u"deals@mail.amazon.co.uk"_qs, u"Amazon"_qs},
        // A two-level country suffix names the company before it, not "co".
        {u"orders@shop.example.co.uk"_qs, u"example.com"_qs},
        {u"x@example.com.au"_qs, u"example.com"_qs},
        {u"x@co.uk"_qs, std::nullopt},
    };
    for (const auto &example : cases)
        EXPECT_EQ(displayName(example.from), example.name) << example.from.toStdString();
}

TEST(MailBodyTest, MultipartPrefersPlainTextThenHtmlAndSkipsAttachments)
{
    const QString alternative = u"--b1\nContent-Type: text/plain\n\n\n--b1\nContent-Type: text/html\n\n"
                                "<p>Hello <b>you</b></p>\n--b1--\n"_qs;
    EXPECT_EQ(bodyText(alternative, u"multipart/alternative; boundary=\"b1\""_qs, {}).trimmed(), u"Hello you"_qs);

    const QString mixed = u"preamble\n--b2\nContent-Type: text/plain\nContent-Disposition: attachment; "
                          "filename=a.txt\n\nsecret\n--b2\nContent-Type: text/plain\nContent-Transfer-Encoding: "
                          "base64\n\nSGVsbG8g\nd29ybGQ=\n--b2--"_qs;
    EXPECT_EQ(bodyText(mixed, u"multipart/mixed; boundary=b2"_qs, {}), u"Hello world"_qs);
    EXPECT_EQ(bodyText(u"no delimiters"_qs, u"multipart/mixed; boundary=zz"_qs, {}), QString());
    EXPECT_EQ(bodyText(u"@@not base64"_qs, u"text/plain"_qs, u"BASE64"_qs), QString());
}

TEST(MailBodyTest, DeeplyNestedMultipartsEndInEmptyText)
{
    QString body = u"Content-Type: text/plain\n\ndeep"_qs;
    for (int depth = 0; depth < 2000; ++depth)
        body = u"Content-Type: multipart/mixed; boundary=\"n%1\"\n\n--n%1\n"_qs.arg(depth) + body + u"\n--n%1--"_qs.arg(depth);
    const MailMessage message = splitHeaders(body);
    EXPECT_EQ(bodyText(message.body, message.headers.value(u"content-type"_qs), {}), QString());
}

TEST_F(MailReadingTest, SubjectSenderAndBodyMakeTheRecord)
{
    const FileContent content = read("From: \"Jane Doe\" <jane@example.com>\r\nSubject: =?UTF-8?B?Q2Fmw6k=?= "
                                     "bill\r\nContent-Type: text/plain\r\n\r\nAmount due: 12 EUR\r\n");
    EXPECT_EQ(content.documentTitle, u"Café bill"_qs);
    EXPECT_EQ(content.sender, u"Jane Doe"_qs);
    EXPECT_EQ(content.text, u"Café bill\nJane Doe\nAmount due: 12 EUR"_qs);
}

TEST_F(MailReadingTest, EmlxDropsItsByteCountLineOnly)
{
    const QByteArray message = "1534\n\nSubject: Hi\n\nBody";
    EXPECT_EQ(read(message, u"message.emlx"_qs).documentTitle, u"Hi"_qs);
    EXPECT_EQ(read(message, u"message.eml"_qs).documentTitle, std::nullopt);
    EXPECT_EQ(read("Subject:\n\nBody").text, u"Body"_qs);
    EXPECT_EQ(read("Subject:\n\nBody").documentTitle, std::nullopt);
}

TEST_F(MailReadingTest, HugeMessageIsReadOnlyToItsLimit)
{
    const QString path = folder.filePath(u"huge.eml"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Subject: Big one\nContent-Type: text/plain\n\n");
    const QByteArray block = QByteArray("line of a very long message body\n").repeated(32 * 1024);
    while (file.size() < 100 * 1024 * 1024)
        file.write(block);
    file.write("THE END");
    file.close();

    QElapsedTimer timer;
    timer.start();
    const auto content = email(FileUrl::fromPath(path));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->documentTitle, u"Big one"_qs);
    EXPECT_LE(content->text.size(), mostMailBytes);
    EXPECT_FALSE(content->text.contains(u"THE END"));
    EXPECT_LE(finished(*content).text.size(), 2 * mostTextCharacters);
    EXPECT_LT(timer.elapsed(), 10000);
}

TEST_F(MailReadingTest, UnreadableFileGivesNothing)
{
    EXPECT_EQ(email(FileUrl::fromPath(folder.filePath(u"missing.eml"_qs))), std::nullopt);
}
