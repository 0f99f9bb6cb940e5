// Mail messages written by the test: headers, encoded words, senders, multipart bodies and the read limit.
#include "Reading/Documents/MailReading.h"
#include "Reading/ReaderTable.h"
#include "Support/BytesRead.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::MailReading;

namespace {

// Checks mail reading from its parts up to whole files. The plain tests call the helpers on
// strings: decodeWords for header values, splitHeaders for the message, displayName for the sender
// and bodyText for the content. The fixture's tests write real files and go through email(), which
// brings those results together as title, sender and text. File endings, line endings and the size
// limit are covered there.
class MailReadingTest : public testing::Test
{
protected:
    // A message that can't be read comes back as an empty FileContent, so callers can compare
    // fields without checking an optional first. The text is the finished one, after the reader
    // table's clean-up.
    FileContent read(const QByteArray &message, const QString &name = u"message.eml"_s)
    {
        const auto content = email(FileUrl::fromPath(folder.write(name, message)));
        return content ? ReaderTable::finished(*content) : FileContent();
    }

    test::TempFolder folder;
};

} // namespace

TEST(MailHeadersTest, EncodedWordsDecodeOrStay)
{
    // A word whose bytes don't decode stays exactly as written, so nothing in the subject is lost.
    // In the Q form an underscore stands for a space and =C3=A9 for the two bytes of é; the
    // charset and the form letter match in either case.
    const struct
    {
        QString value;
        QString decoded;
    } cases[] = {
        {u"=?UTF-8?B?Q2Fmw6k=?="_s, u"Café"_s},
        {u"=?ISO-8859-1?B?Q2Fm6Q==?="_s, u"=?ISO-8859-1?B?Q2Fm6Q==?="_s}, // Latin-1 bytes are no UTF-8
        {u"=?utf-8?q?Hello_there?= =?utf-8?Q?=C3=A9t=C3=A9?="_s, u"Hello there été"_s},
        {u"plain subject"_s, u"plain subject"_s},
    };
    for (const auto &example : cases)
        EXPECT_EQ(decodeWords(example.value), example.decoded) << example.value.toStdString();
}

TEST(MailHeadersTest, FoldedHeadersUnfoldAndTheLastOccurrenceWins)
{
    // Header names are stored in lower case, so lookups must use lower case too. The first blank
    // line ends the headers; the second one belongs to the body and stays in it.
    const MailMessage message =
        splitHeaders(u"Subject: Quarterly\n  report\nX: one\nX: two\nno colon here\n\nBody\n\nmore"_s);
    EXPECT_EQ(message.headers.value(u"subject"_s), u"Quarterly report"_s);
    EXPECT_EQ(message.headers.value(u"x"_s), u"two"_s);
    EXPECT_EQ(message.body, u"Body\n\nmore"_s);
    EXPECT_EQ(splitHeaders(u"From: a@b.com"_s).body, QString());
}

TEST(MailHeadersTest, QuotedPrintableNeedsUtf8)
{
    // An equals sign at a line's end joins the two lines, and =3D gives a plain equals sign. The
    // final =4 lacks its second digit and is kept as it stands.
    EXPECT_EQ(quotedPrintable(u"caf=C3=A9 =3D soft=\nbreak=4"_s), u"café = softbreak=4"_s);
    EXPECT_EQ(quotedPrintable(u"caf=E9"_s), std::nullopt);
}

TEST(MailHeadersTest, SenderNamesFromDisplayNamesAndDomains)
{
    // A display name wins, without its quotes. Otherwise the domain speaks, cut down from
    // shop.acme.com to acme.com. Mail hosts such as gmail.com and general words such as info say
    // nothing about a sender and give no name, nor does an empty domain. Text with no @ is taken
    // as the name itself.
    const struct
    {
        QString from;
        std::optional<QString> name;
    } cases[] = {
        {u"Jane Doe <jane@example.com>"_s, u"Jane Doe"_s},
        {u"\"Acme Billing\" <billing@acme.com>"_s, u"Acme Billing"_s},
        {u"orders@shop.acme.com"_s, u"acme.com"_s},
        {u"<noreply@news.gmail.com>"_s, std::nullopt},
        {u"hello@info.com"_s, std::nullopt},
        {u"no address"_s, u"no address"_s},
        {u"someone@"_s, std::nullopt},
        {u"deals@mail.amazon.co.uk"_s, u"Amazon"_s},
        // A two-level country suffix names the company before it, not "co".
        {u"orders@shop.example.co.uk"_s, u"example.com"_s},
        {u"x@example.com.au"_s, u"example.com"_s},
        {u"x@co.uk"_s, std::nullopt},
    };
    for (const auto &example : cases)
        EXPECT_EQ(displayName(example.from), example.name) << example.from.toStdString();
}

TEST(MailBodyTest, MultipartPrefersPlainTextThenHtmlAndSkipsAttachments)
{
    // The plain part comes first but is empty, so the HTML part has to supply the text, with its
    // tags removed.
    const QString alternative = u"--b1\nContent-Type: text/plain\n\n\n--b1\nContent-Type: text/html\n\n"
                                "<p>Hello <b>you</b></p>\n--b1--\n"_s;
    EXPECT_EQ(bodyText(alternative, u"multipart/alternative; boundary=\"b1\""_s, {}).trimmed(), u"Hello you"_s);

    // The preamble lies before the first delimiter and the attachment is skipped, though it is
    // plain text. The base64 lines decode to "Hello " and "world" across the line break.
    const QString mixed = u"preamble\n--b2\nContent-Type: text/plain\nContent-Disposition: attachment; "
                          "filename=a.txt\n\nsecret\n--b2\nContent-Type: text/plain\nContent-Transfer-Encoding: "
                          "base64\n\nSGVsbG8g\nd29ybGQ=\n--b2--"_s;
    EXPECT_EQ(bodyText(mixed, u"multipart/mixed; boundary=b2"_s, {}), u"Hello world"_s);
    EXPECT_EQ(bodyText(u"no delimiters"_s, u"multipart/mixed; boundary=zz"_s, {}), QString());
    EXPECT_EQ(bodyText(u"@@not base64"_s, u"text/plain"_s, u"BASE64"_s), QString());
}

TEST(MailBodyTest, DeeplyNestedMultipartsEndInEmptyText)
{
    // The loop wraps from the inside out: n0 encloses the text and n1999 is the outermost
    // boundary.
    QString body = u"Content-Type: text/plain\n\ndeep"_s;
    for (int depth = 0; depth < 2000; ++depth)
        body = u"Content-Type: multipart/mixed; boundary=\"n%1\"\n\n--n%1\n"_s.arg(depth) + body +
               u"\n--n%1--"_s.arg(depth);
    const MailMessage message = splitHeaders(body);
    // The innermost text is not reached. The descent ends early, which keeps the depth of a
    // message from deciding how deep the calls go.
    EXPECT_EQ(bodyText(message.body, message.headers.value(u"content-type"_s), {}), QString());
}

TEST_F(MailReadingTest, SubjectSenderAndBodyMakeTheRecord)
{
    const FileContent content = read("From: \"Jane Doe\" <jane@example.com>\r\nSubject: =?UTF-8?B?Q2Fmw6k=?= "
                                     "bill\r\nContent-Type: text/plain\r\n\r\nAmount due: 12 EUR\r\n");
    EXPECT_EQ(content.documentTitle, u"Café bill"_s);
    EXPECT_EQ(content.sender, u"Jane Doe"_s);
    EXPECT_EQ(content.text, u"Café bill\nJane Doe\nAmount due: 12 EUR"_s);
}

TEST_F(MailReadingTest, TheDateHeaderEndsTheTextAsTheSendersDay)
{
    // The second case is 07:30 on 5 June in UTC, yet the 4th is expected: the day is read as
    // written, with no change of zone. The third has no weekday, and X-Date must not pass for
    // Date.
    const struct
    {
        QByteArray header;
        QString last;
    } cases[] = {
        {"Date: Mon, 03 Jun 2024 09:12:00 +0100", u"2024-06-03"_s},
        // The sender's day, not the reader's: late in the evening west of here.
        {"Date: Tue, 4 Jun 2024 23:30:00 -0800", u"2024-06-04"_s},
        {"Date: 5 Jun 2024 08:00:00 +0000", u"2024-06-05"_s},
        // A header that is no date adds nothing.
        {"Date: sometime last week", u"Your receipt"_s},
        {"X-Date: Mon, 03 Jun 2024 09:12:00 +0100", u"Your receipt"_s},
    };
    for (const auto &c : cases) {
        const FileContent content = read(c.header + "\r\nSubject: Order\r\n\r\nYour receipt\r\n");
        // The date is the last line when there is one; otherwise the body's only line is last.
        EXPECT_EQ(content.text.split(u'\n').last(), c.last) << c.header.toStdString();
        EXPECT_TRUE(content.text.startsWith(u"Order\nYour receipt"_s)) << c.header.toStdString();
    }
}

TEST_F(MailReadingTest, EmlxDropsItsByteCountLineOnly)
{
    // The same bytes are read under two extensions. As .emlx the first line goes, and the blank
    // line after it must not end the headers. As .eml, "1534" stands where headers belong and that
    // blank line ends them, so the subject falls into the body.
    const QByteArray message = "1534\n\nSubject: Hi\n\nBody";
    EXPECT_EQ(read(message, u"message.emlx"_s).documentTitle, u"Hi"_s);
    EXPECT_EQ(read(message, u"message.eml"_s).documentTitle, std::nullopt);
    // An empty subject gives no title and leaves no blank line at the top of the text.
    EXPECT_EQ(read("Subject:\n\nBody").text, u"Body"_s);
    EXPECT_EQ(read("Subject:\n\nBody").documentTitle, std::nullopt);
}

TEST_F(MailReadingTest, HugeMessageIsReadOnlyToItsLimit)
{
    // The blocks are a little over 1 MiB each, and the closing words are written after the wanted
    // size is reached, so only a reading of the whole file could find them. The file closes when
    // the lambda returns, before email() opens it.
    const auto message = [this](const QString &name, qint64 size) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Subject: Big one\nContent-Type: text/plain\n\n");
        const QByteArray block = QByteArray("line of a very long message body\n").repeated(32 * 1024);
        while (file.size() < size)
            file.write(block);
        file.write("THE END");
        return FileUrl::fromPath(file.fileName());
    };
    const FileUrl huge = message(u"huge.eml"_s, 100 * 1024 * 1024);

    // What lies past the limit is never read: the kernel counts little more than the limit.
    const std::optional<qint64> before = test::bytesRead();
    ASSERT_TRUE(before);
    const auto content = email(huge);
    // The allowance of one more limit leaves room for other reads by the process, yet stays far
    // below the 100 MiB file if the limit is small beside it.
    EXPECT_LT(*test::bytesRead() - *before, 2 * mostMailBytes);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->documentTitle, u"Big one"_s);
    // Decoding UTF-8 never yields more UTF-16 units than there were bytes, so a limit in bytes
    // also bounds the characters.
    EXPECT_LE(content->text.size(), mostMailBytes);
    EXPECT_FALSE(content->text.contains(u"THE END"));
    EXPECT_LE(ReaderTable::finished(*content).text.size(), 2 * ReaderTable::mostTextCharacters);
}

TEST_F(MailReadingTest, UnreadableFileGivesNothing)
{
    EXPECT_EQ(email(FileUrl::fromPath(folder.filePath(u"missing.eml"_s))), std::nullopt);
}
