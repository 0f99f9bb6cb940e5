// Payload parsers of boarding passes, payment codes and GST e-invoice codes, after their published standards.
#include "Reading/Pictures/Codes.h"

#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Codes {

namespace {

// Turns the text of a printed code into a PrintedCode record. The entry point trims the payload,
// gives the boarding pass parser the first try and then lets the opening characters pick one other
// parser. Line-based formats are split into lines and read by fixed index, boarding passes by
// character offset, links by query item, PIX by tag and length, and GST codes as token claims.
// Each parser checks size and markers before it indexes anything, then fills the fields it can
// read. Amounts held as text pass through the one strict number reader.
bool isLineBreak(QChar character)
{
    switch (character.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// Every line-break character ends a line and empty lines count; a CR LF pair is one break, as Windows writes them.
QStringList linesOf(const QString &payload)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < payload.size(); ++i) {
        if (!isLineBreak(payload[i]))
            continue;
        lines.append(payload.mid(start, i - start));
        // Skips the LF of a CR LF pair; counted separately it would add an empty line and shift
        // the fixed indexes that sepa() and swiss() read.
        if (payload[i] == u'\r' && i + 1 < payload.size() && payload[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // What follows the last break is added even when empty, so an empty payload gives one empty
    // line and "a\n" gives two.
    lines.append(payload.mid(start));
    return lines;
}

// Makes a blank line an absent field; sepa() relies on this to fall back from one reference line
// to the next.
std::optional<QString> unlessEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// White space other than line breaks trimmed from both ends.
QString trimmedInLine(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].isSpace() && !isLineBreak(text[start]))
        ++start;
    while (end > start && text[end - 1].isSpace() && !isLineBreak(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Counts code points, not UTF-16 units: a letter stored as a surrogate pair passes, while a base
// letter with a separate combining mark is two points and fails. The size test also keeps front()
// from an empty list.
bool isSingle(const QString &character, bool (*test)(char32_t))
{
    const QList<uint> points = character.toUcs4();
    return points.size() == 1 && test(points.front());
}

bool isLetter(const QString &character)
{
    return isSingle(character, [](char32_t point) { return QChar::isLetter(point); });
}

bool isDigit(const QString &character)
{
    return isSingle(character, [](char32_t point) { return QChar::isDigit(point); });
}

// A whole decimal integer with an optional leading sign; small fields only, so it always fits.
std::optional<int> integer(const QString &text)
{
    static const Regex pattern(u"^[+-]?[0-9]{1,9}$"_s);
    if (!pattern.contains(text))
        return std::nullopt;
    return text.toInt();
}

// The boarding pass's fields by user-perceived characters: offset and length, cut at the payload's end. Only the
// characters up to the shortest pass are split out: the fields read lie within them.
constexpr qsizetype shortestPass = 58;

class Fields
{
public:
    explicit Fields(const QString &payload) : m_characters(graphemes(leadingGraphemes(payload, shortestPass))) {}
    // Stops at shortestPass however long the payload is, so it can only tell whether a payload is
    // long enough, not how long it is.
    qsizetype size() const { return m_characters.size(); }
    // No bounds check: callers must compare size() first, as boardingPass() does.
    const QString &at(qsizetype index) const { return m_characters[index]; }
    QString field(qsizetype offset, qsizetype length) const
    {
        return trimmedInLine(m_characters.mid(offset, length).join(QString()));
    }

private:
    QStringList m_characters;
};

QString flightOf(const QString &carrier, const QString &number)
{
    qsizetype first = 0;
    qsizetype last = number.size();
    while (first < last && number[first] == u'0')
        ++first;
    while (last > first && number[last - 1] == u'0')
        --last;
    // An empty or all-zero number leaves the carrier alone. The trimmed bounds serve this test
    // only; the value below is read from the whole text, so "0400" keeps its final zeros and gives
    // 400.
    if (first == last)
        return carrier;
    qint64 value = 0;
    for (const QChar character : number) {
        // Characters that are not digits are passed over, so carrier "LH" with "0123A" gives "LH
        // 123".
        if (character.isDigit())
            value = value * 10 + character.digitValue();
    }
    return carrier + u' ' + QString::number(value);
}

// `key` must be lower case, since only the item's name is folded. The first item of that name
// decides, even when it has no value.
std::optional<QString> queryValue(const QList<std::pair<QString, std::optional<QString>>> &items, const QString &key)
{
    for (const auto &[name, value] : items) {
        if (name.toLower() == key)
            return value;
    }
    return std::nullopt;
}

// The query items of a link, names and values percent-decoded; an item without "=" has no value.
QList<std::pair<QString, std::optional<QString>>> queryItems(const QUrl &url)
{
    QList<std::pair<QString, std::optional<QString>>> items;
    if (!url.hasQuery())
        return items;
    // The query stays encoded until it is split, so an encoded "&" within a value does not end the
    // item: "pn=A%26B" gives "A&B".
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QString &item : query.split(u'&')) {
        // Only the first "=" separates, so "tr=a=b" has the value "a=b".
        const qsizetype equals = item.indexOf(u'=');
        const QString name = QUrl::fromPercentEncoding(item.left(equals < 0 ? item.size() : equals).toUtf8());
        if (equals < 0)
            items.append({name, std::nullopt});
        else
            items.append({name, QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8())});
    }
    return items;
}

std::optional<QJsonObject> jsonObject(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QJsonObject> tokenClaims(const QString &payload)
{
    // A signed token has three parts: header, claims and signature. "eyJ" is how Base64 writes the
    // opening `{"` of a JSON header, which turns away ordinary text before any decoding.
    const QStringList pieces = payload.split(u'.', Qt::SkipEmptyParts);
    if (pieces.size() != 3 || !pieces[0].startsWith("eyJ"_L1))
        return std::nullopt;
    QString body = pieces[1];
    // Tokens use the URL-safe alphabet without padding. The strict decoding below refuses "-" and
    // "_", so they are mapped back first, and a body of 10 characters then gets two "=".
    body.replace(u'-', u'+').replace(u'_', u'/');
    while (body.size() % 4 != 0)
        body += u'=';
    const auto decoded = QByteArray::fromBase64Encoding(body.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Characters outside Latin-1 become "?", which the strict decoding refuses.
    if (!decoded)
        return std::nullopt;
    auto claims = jsonObject(*decoded);
    // The claims may hold the invoice as JSON text under "data". It replaces the outer claims only
    // if it parses as an object; otherwise the outer ones are returned.
    if (claims && claims->value("data"_L1).isString()) {
        if (auto inner = jsonObject(claims->value("data"_L1).toString().toUtf8()))
            claims = std::move(inner);
    }
    return claims;
}

} // namespace

std::optional<double> number(const QString &text)
{
    static const Regex pattern(u"^[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"_s);
    if (!pattern.contains(text))
        return std::nullopt;
    bool read = false;
    const double value = text.toDouble(&read);
    // "1e999" fits the pattern but no double, so the range is checked after conversion.
    if (!read || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<PrintedCode> code(const QString &payload)
{
    // Leading white space would defeat the start tests and shift the fixed offsets. Trimming also
    // removes blank lines at the end, so the line-based parsers test the count before reading
    // optional lines.
    const QString trimmed = payload.trimmed();
    if (auto pass = boardingPass(trimmed))
        return pass;
    // The start only selects the parser; sepa() then wants the whole first line to be "BCD".
    if (trimmed.startsWith("BCD"_L1))
        return sepa(trimmed);
    if (trimmed.startsWith("SPC"_L1))
        return swiss(trimmed);
    if (trimmed.toLower().startsWith("upi://pay"_L1))
        return upi(trimmed);
    if (trimmed.startsWith("000201"_L1))
        return pix(trimmed);
    return gstInvoice(trimmed);
}

std::optional<PrintedCode> boardingPass(const QString &payload)
{
    const Fields fields(payload);
    // The length test must come first, as the later tests index into the fields.
    if (fields.size() < shortestPass || fields.at(0) != "M"_L1 || !isDigit(fields.at(1)))
        return std::nullopt;
    // Offsets count from zero and the fields adjoin: 23 + 7 = 30, 30 + 3 = 33, and so on up to 47,
    // within the 58 characters kept.
    const QString booking = fields.field(23, 7);
    const QString departure = fields.field(30, 3);
    const QString arrival = fields.field(33, 3);
    const QString carrier = fields.field(36, 3);
    const QString flightNumber = fields.field(39, 5);
    const QString flightDay = fields.field(44, 3);
    // The field arrives trimmed, so a padded code such as "FR " has two characters and is refused.
    const auto isAirport = [](const QString &field) {
        const QStringList characters = graphemes(field);
        return characters.size() == 3 && std::all_of(characters.begin(), characters.end(), isLetter);
    };
    if (!isAirport(departure) || !isAirport(arrival) || carrier.isEmpty())
        return std::nullopt;

    PrintedCode pass(PrintedCode::Kind::boardingPass);
    pass.reference = booking;
    pass.from = departure;
    pass.to = arrival;
    pass.flight = flightOf(carrier, flightNumber);
    // "045" becomes 45, which is 14 February; a blank field leaves the day absent and the pass
    // still stands.
    pass.dayOfYear = integer(flightDay);
    return pass;
}

std::optional<PrintedCode> sepa(const QString &payload)
{
    const QStringList lines = linesOf(payload);
    if (lines.size() < 7 || lines[0] != "BCD"_L1 || lines[3] != "SCT"_L1)
        return std::nullopt;
    PrintedCode transfer(PrintedCode::Kind::sepaTransfer);
    transfer.payee = unlessEmpty(lines[5]);
    // "EUR12.30" gives 12.3. Without the "EUR" start both currency and amount stay absent; with an
    // unreadable number only the amount does.
    if (lines.size() > 7 && lines[7].startsWith("EUR"_L1)) {
        transfer.currency = u"EUR"_s;
        transfer.amount = number(lines[7].mid(3));
    }
    if (lines.size() >= 10)
        transfer.reference = unlessEmpty(lines[9]);
    // Line index 9 holds the structured reference and 10 the free text, which is used only when
    // the first is missing or blank.
    if (!transfer.reference && lines.size() >= 11)
        transfer.reference = unlessEmpty(lines[10]);
    return transfer;
}

std::optional<PrintedCode> swiss(const QString &payload)
{
    const QStringList lines = linesOf(payload);
    // Index 19, the currency, is the last line that must exist. Unused address lines are still
    // present as blanks, which is why linesOf() keeps empty lines.
    if (lines.size() < 20 || lines[0] != "SPC"_L1)
        return std::nullopt;
    PrintedCode bill(PrintedCode::Kind::swissBill);
    bill.payee = unlessEmpty(lines[5]);
    bill.amount = number(lines[18]);
    bill.currency = unlessEmpty(lines[19]);
    if (lines.size() >= 29)
        bill.reference = unlessEmpty(lines[28]);
    return bill;
}

std::optional<PrintedCode> upi(const QString &payload)
{
    // Strict parsing refuses a bare space, so "pn=Tea Shop" is encoded first; queryItems() decodes
    // it again.
    const QUrl url(QString(payload).replace(u' ', "%20"_L1), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const auto items = queryItems(url);
    PrintedCode link(PrintedCode::Kind::upi);
    link.payee = queryValue(items, u"pn"_s);
    if (const auto amount = queryValue(items, u"am"_s))
        link.amount = number(*amount);
    link.currency = queryValue(items, u"cu"_s).value_or(u"INR"_s);
    link.reference = queryValue(items, u"tn"_s);
    if (!link.reference)
        link.reference = queryValue(items, u"tr"_s);
    return link;
}

std::optional<PrintedCode> pix(const QString &payload)
{
    const QStringList characters = graphemes(payload);
    QHash<QString, QString> objects;
    qsizetype at = 0;
    // Each object is a two-character tag, a two-digit length and the value: "540510.00" is tag 54,
    // length 5, value "10.00", and moves `at` on by 9.
    while (characters.size() - at >= 4) {
        const QString tag = characters.mid(at, 2).join(QString());
        const std::optional<int> length = integer(characters.mid(at + 2, 2).join(QString()));
        // integer() accepts a sign, so "-1" must be refused here or `at` could stop advancing
        // properly. A length past the end stops the walk, and the objects already read are kept.
        if (!length || *length < 0 || *length > characters.size() - at - 4)
            break;
        // A repeated tag replaces the earlier value.
        objects.insert(tag, characters.mid(at + 4, *length).join(QString()));
        at += 4 + *length;
    }
    if (objects.value(u"00"_s) != "01"_L1)
        return std::nullopt;
    PrintedCode merchant(PrintedCode::Kind::pix);
    if (objects.contains(u"59"_s))
        merchant.payee = objects.value(u"59"_s);
    if (objects.contains(u"54"_s))
        merchant.amount = number(objects.value(u"54"_s));
    // 986 is the ISO 4217 number of the Brazilian real; with another number or none the currency
    // stays absent.
    if (objects.value(u"53"_s) == "986"_L1)
        merchant.currency = u"BRL"_s;
    return merchant;
}

std::optional<PrintedCode> gstInvoice(const QString &payload)
{
    const std::optional<QJsonObject> claims = tokenClaims(payload);
    // Either claim is enough to recognise an invoice; a token with neither, such as a login token,
    // gives nothing.
    if (!claims || !(claims->contains("SellerGstin"_L1) || claims->contains("DocNo"_L1)))
        return std::nullopt;
    PrintedCode invoice(PrintedCode::Kind::gstInvoice);
    const QJsonValue documentNumber = claims->value("DocNo"_L1);
    if (documentNumber.isString())
        invoice.reference = documentNumber.toString();
    const QJsonValue total = claims->value("TotInvVal"_L1);
    // The total may be a JSON number or a string; a string with grouping, such as "1,200", leaves
    // the amount absent.
    if (total.isDouble())
        invoice.amount = total.toDouble();
    else if (total.isString())
        invoice.amount = number(total.toString());
    const QJsonValue issued = claims->value("DocDt"_L1);
    if (issued.isString()) {
        // Day comes before month: "5/4/2024" is stored as "2024-04-05". An impossible date such as
        // "31/2/2024" leaves the field absent.
        const QDate date = QDate::fromString(issued.toString(), u"d/M/yyyy");
        if (date.isValid())
            invoice.date = date.toString(u"yyyy-MM-dd");
    }
    invoice.currency = u"INR"_s;
    return invoice;
}

} // namespace pellam::Codes
