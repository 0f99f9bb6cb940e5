// Saved mail messages (".eml", ".emlx"): subject, sender name and the best text part of the body.
#include "Reading/Documents/MailReading.h"

#include "Foundation/Regex.h"
#include "Foundation/SiteNames.h"
#include "Foundation/UnicodeText.h"
#include "Platform/BoundedFile.h"
#include "Reading/Documents/MarkupText.h"
#include "Reading/Documents/TextReading.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::MailReading {
namespace {

// Base64 as the platform's strict decoder takes it: whole groups of four, nothing outside the alphabet.
std::optional<QByteArray> strictBase64(const QString &text)
{
    // Empty text has length 0, so it passes this test and decodes to empty bytes rather than to
    // nothing.
    if (text.size() % 4 != 0)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::Base64Encoding |
                                                                             QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return decoded.decoded;
}

// The fallback stands in for an absent header only; one present with an empty value gives the
// empty value. `name` must be lower-case, since splitHeaders stores the names that way.
QString headerOr(const MailMessage &message, const QString &name, const QString &fallback)
{
    return message.headers.value(name, fallback);
}

// The day the Date header gives, as the sender's clock wrote it ("2024-06-03"); after the body, so the dates the mail
// speaks of come first and the day it was sent dates a mail that speaks of none.
std::optional<QString> sentDay(const MailMessage &message)
{
    const QString value = leadingGraphemes(message.headers.value(u"date"_s), mostHeaderCharacters).trimmed();
    const QDateTime sent = QDateTime::fromString(value, Qt::RFC2822Date);
    if (!sent.isValid())
        return std::nullopt;
    // The date is taken in the header's own offset, without conversion: "Mon, 3 Jun 2024 23:30:00
    // -0700" gives "2024-06-03", though it is already 4 June in UTC.
    return sent.date().toString(Qt::ISODate);
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\u0085' || c == u'\u2028' || c == u'\u2029';
}

QString trimmedOfLineBreaks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isLineBreak(text.at(start)))
        ++start;
    while (end > start && isLineBreak(text.at(end - 1)))
        --end;
    return text.sliced(start, end - start);
}

// Stands for trimming spaces, double quotes and apostrophes from both ends.
QString trimmedOfQuotes(const QString &text)
{
    const auto isTrimmed = [](QChar c) { return c == u' ' || c == u'"' || c == u'\''; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmed(text.at(start)))
        ++start;
    while (end > start && isTrimmed(text.at(end - 1)))
        --end;
    return text.sliced(start, end - start);
}

bool isProvider(const QString &label)
{
    static const QStringList providers{u"mail"_s,    u"email"_s,  u"gmail"_s,   u"outlook"_s, u"yahoo"_s,
                                       u"hotmail"_s, u"icloud"_s, u"noreply"_s, u"info"_s};
    return providers.contains(label.toLower());
}

// The label that names the sender's organisation in a domain: the one before the top-level label, or, under a
// two-level country suffix ("co.uk"), the one before that suffix.
std::optional<QString> organisationLabel(const QString &domain)
{
    // "mail.example.com" gives "example"; "mail.example.co.uk" loses "uk", then "co", and gives
    // "example" too. A lone label such as "localhost" gives nothing.
    QStringList labels = domain.split(u'.', Qt::SkipEmptyParts);
    if (labels.isEmpty())
        return std::nullopt;
    const QString topLevel = labels.takeLast();
    if (labels.isEmpty())
        return std::nullopt;
    if (topLevel.size() == 2 && SiteNames::secondLevelLabels().contains(labels.last().toLower())) {
        labels.removeLast();
        if (labels.isEmpty())
            return std::nullopt;
    }
    return labels.last();
}

struct Part
{
    // The lower-cased Content-Type value, parameters included, so it is tested by prefix;
    // "attachment" for parts whose text must not be used.
    QString type;
    QString text;
};

QString bodyText(const QString &body, const QString &contentType, const QString &encoding, int depth);

// Splits the body at its delimiters, decodes each part through bodyText, which calls back here for
// nested multiparts, and then picks one part's text. `depth` is 0 for the outermost body and ends
// that mutual recursion.
QString multipartText(const QString &body, const QString &boundary, int depth)
{
    const QStringList pieces = body.split(u"--"_s + boundary);
    if (pieces.size() < 2 || depth >= deepestMultipart)
        return {};
    QList<Part> parts;
    // Piece 0 is whatever precedes the first delimiter and belongs to no part.
    for (qsizetype k = 1; k < pieces.size(); ++k) {
        // The closing delimiter is the boundary followed by "--", so the piece after it begins
        // with those dashes and holds no part.
        if (pieces.at(k).startsWith(u"--"))
            continue;
        const MailMessage part = splitHeaders(trimmedOfLineBreaks(pieces.at(k)));
        const QString type = headerOr(part, u"content-type"_s, u"text/plain"_s).toLower();
        if (part.headers.value(u"content-disposition"_s).toLower().startsWith(u"attachment")) {
            // This type matches neither search below, so an attached text file can't pass for the
            // message's body.
            parts.append({u"attachment"_s, {}});
            continue;
        }
        // The content type goes on in its original case, not as the lower-cased `type`: a nested
        // boundary must match the body letter for letter.
        parts.append({type, bodyText(part.body, headerOr(part, u"content-type"_s, u"text/plain"_s),
                                     part.headers.value(u"content-transfer-encoding"_s), depth + 1)});
    }
    // Plain text wins wherever it stands among the parts; an empty one is passed over so that an
    // HTML version can still serve.
    for (const Part &part : parts) {
        if (part.type.startsWith(u"text/plain") && !part.text.isEmpty())
            return part.text;
    }
    // A nested multipart has already been reduced to its own best text by the recursion, so it
    // ranks equally with HTML and file order decides.
    for (const Part &part : parts) {
        if (part.type.startsWith(u"text/html") || part.type.startsWith(u"multipart"))
            return part.text;
    }
    return {};
}

QString bodyText(const QString &body, const QString &contentType, const QString &encoding, int depth)
{
    const QString type = contentType.toLower();
    if (type.startsWith(u"multipart")) {
        static const Regex search(u"boundary=\"?([^\";]+)\"?"_s);
        static const Regex prefix(u"boundary=\"?"_s);
        // For `multipart/mixed; boundary="b1"` the match is `boundary="b1"`; removing the prefix
        // leaves `b1"`, and the loops below drop the remaining quote. A multipart type without a
        // boundary falls through and is read as a single body.
        if (const auto match = search.firstMatch(contentType)) {
            QString boundary = prefix.replacing(match->captured(contentType), QString());
            while (boundary.startsWith(u'"'))
                boundary.remove(0, 1);
            while (boundary.endsWith(u'"'))
                boundary.chop(1);
            return multipartText(body, boundary, depth);
        }
    }
    QString text;
    const QString transfer = encoding.toLower();
    if (transfer == u"base64") {
        QString joined = body;
        // Encoded bodies are wrapped into lines, and the strict decoder takes no line breaks.
        joined.remove(u'\n');
        const auto bytes = strictBase64(joined);
        text = bytes ? MarkupText::strictUtf8(*bytes).value_or(QString()) : QString();
    } else if (transfer == u"quoted-printable") {
        // A body that doesn't decode is kept as written, whereas a failed base64 body gives empty
        // text.
        text = quotedPrintable(body).value_or(body);
    } else {
        text = body;
    }
    // Tags are stripped only after decoding, since the transfer encoding can hide or split them.
    return type.startsWith(u"text/html") ? TextReading::stripTags(text) : text;
}

} // namespace

std::optional<FileContent> email(const FileUrl &url)
{
    const auto bytes = BoundedFile::firstBytes(url, mostMailBytes);
    if (!bytes)
        return std::nullopt;
    // Lenient decoding, unlike strictUtf8: invalid bytes, or a character cut at the size limit,
    // become replacement characters and the rest of the mail stays readable.
    QString text = QString::fromUtf8(*bytes);
    // An ".emlx" file puts a number on a line before the message. That line goes only when all of
    // it reads as an integer, so a file that starts directly with headers loses nothing.
    if (url.pathExtension().toLower() == u"emlx") {
        const qsizetype lineEnd = text.indexOf(u'\n');
        bool whole = false;
        MarkupText::trimmedOfSpaces(lineEnd < 0 ? text : text.first(lineEnd)).toLongLong(&whole);
        if (whole)
            text.remove(0, lineEnd < 0 ? text.size() : lineEnd + 1);
    }
    // Must come before splitHeaders: the blank-line search, the base64 joining and the soft breaks
    // of quoted-printable all look for a bare "\n".
    text.replace(u"\r\n"_s, u"\n"_s);
    const MailMessage message = splitHeaders(text);

    FileContent content;
    QStringList head;
    if (message.headers.contains(u"subject"_s)) {
        const QString subject =
            decodeWords(leadingGraphemes(message.headers.value(u"subject"_s), mostHeaderCharacters));
        // An empty subject sets no title but still adds its empty line to the text.
        if (!subject.isEmpty())
            content.documentTitle = subject;
        head.append(subject);
    }
    if (message.headers.contains(u"from"_s)) {
        content.sender =
            displayName(decodeWords(leadingGraphemes(message.headers.value(u"from"_s), mostHeaderCharacters)));
        if (content.sender)
            head.append(*content.sender);
    }
    const QString body = bodyText(message.body, headerOr(message, u"content-type"_s, u"text/plain"_s),
                                  message.headers.value(u"content-transfer-encoding"_s));
    content.text = head.join(u'\n') + u'\n' + body;
    if (const std::optional<QString> sent = sentDay(message))
        content.text += u'\n' + *sent;
    return content;
}

MailMessage splitHeaders(const QString &text)
{
    MailMessage message;
    // Without a blank line the whole text counts as headers and the body stays empty.
    const qsizetype blank = text.indexOf(u"\n\n");
    const QString block = blank < 0 ? text : text.first(blank);
    if (blank >= 0)
        message.body = text.sliced(blank + 2);
    QString last;
    for (const QString &line : block.split(u'\n')) {
        if (line.isEmpty())
            continue;
        // A folded line continues the header before it: "Subject: Quarterly" followed by " report"
        // gives "Quarterly report".
        if ((line.startsWith(u' ') || line.startsWith(u'\t')) && !last.isEmpty()) {
            QString &value = message.headers[last];
            value += u' ';
            value += MarkupText::trimmedOfSpaces(line);
            continue;
        }
        // Only the first colon separates, so "Subject: Re: plan" keeps "Re: plan" as its value.
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        last = line.first(colon).toLower();
        message.headers.insert(last, MarkupText::trimmedOfSpaces(line.sliced(colon + 1)));
    }
    return message;
}

QString decodeWords(const QString &value)
{
    if (!value.contains(u"=?"))
        return value;
    static const Regex encodedWord(u"=\\?([^?]+)\\?([bBqQ])\\?([^?]*)\\?="_s);
    QString decodedValue;
    qsizetype copied = 0;
    for (const Regex::Match &match : encodedWord.matches(value)) {
        const QString payload = match.captured(value, 3);
        std::optional<QString> decoded;
        if (match.captured(value, 2).toLower() == u"q") {
            // In Q encoding an underscore means a space. It is replaced before decoding, so that
            // an escaped underscore ("=5F") survives.
            decoded = quotedPrintable(QString(payload).replace(u'_', u' '));
        } else if (const auto bytes = strictBase64(payload)) {
            decoded = MarkupText::strictUtf8(*bytes);
        }
        // `copied` stays where it was, so the undecoded word is carried over verbatim with the
        // next stretch copied.
        if (!decoded)
            continue;
        const Regex::Range whole = match.ranges[0];
        decodedValue += QStringView(value).sliced(copied, whole.start - copied);
        decodedValue += *decoded;
        copied = whole.start + whole.length;
    }
    decodedValue += QStringView(value).sliced(copied);
    return decodedValue;
}

std::optional<QString> quotedPrintable(const QString &text)
{
    // A "=" at a line's end is a soft break and goes together with the break. The work is done on
    // bytes because one character may span several escapes: "caf=C3=A9" becomes "café" only when
    // C3 and A9 are decoded together.
    const QByteArray bytes = QString(text).remove(u"=\n"_s).toUtf8();
    QByteArray emitted;
    emitted.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        // A "=" without two hex digits after it is kept as it stands. The uchar casts matter
        // because isxdigit is undefined for negative values.
        if (bytes.at(at) == '=' && at + 2 < bytes.size() && isxdigit(uchar(bytes.at(at + 1))) &&
            isxdigit(uchar(bytes.at(at + 2)))) {
            emitted.append(char(QByteArray(bytes.constData() + at + 1, 2).toUInt(nullptr, 16)));
            at += 2;
        } else {
            emitted.append(bytes.at(at));
        }
    }
    return MarkupText::strictUtf8(emitted);
}

std::optional<QString> displayName(const QString &from)
{
    static const Regex address(u"<[^>]*>"_s);
    const QString name = trimmedOfQuotes(address.replacing(from, QString()));
    if (!name.isEmpty() && !name.contains(u'@'))
        return name;

    // Leaves what stands between the angle brackets, or the whole value when there are none; the
    // piece after the last "@" is then the domain.
    static const Regex aroundAddress(u".*<|>.*"_s);
    const QStringList pieces = aroundAddress.replacing(from, QString()).split(u'@', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    const auto label = organisationLabel(pieces.last());
    if (!label || isProvider(*label))
        return std::nullopt;
    // The lookup takes a domain, so the label is given ".com" whatever its real ending:
    // "example.co.uk" is looked up as "example.com".
    return SiteNames::name(*label + u".com"_s);
}

QString bodyText(const QString &body, const QString &contentType, const QString &encoding)
{
    return bodyText(body, contentType, encoding, 0);
}

} // namespace pellam::MailReading
