// Tests of the printed-code payload parsers and the words that send a page to the code search.
#include "Reading/Pictures/CodeHints.h"
#include "Reading/Pictures/Codes.h"
#include "Reading/Pictures/SampleCodes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::test;

namespace {

using Kind = PrintedCode::Kind;

// Field by field as IATA lays out the first leg; each field padded to its width.
QString pass(const QString &from, const QString &to, const QString &carrier, const QString &flight, const QString &day,
             const QString &format = u"M1"_s)
{
    // The fields before the fixed tail take 47 characters: 2 for the format, 20 for the name, 1
    // for the E, 7 for the booking reference, 3 each for both airports and the carrier, 5 for the
    // flight and 3 for the day. The tail adds 13, which makes 60. leftJustified pads but does not
    // cut, so a value longer than its field would shift everything after it.
    return format + u"DESMARAIS/LUC"_s.leftJustified(20) + u'E' + u"ABC123"_s.leftJustified(7) + from.leftJustified(3) +
           to.leftJustified(3) + carrier.leftJustified(3) + flight.leftJustified(5) + day.leftJustified(3) +
           u"J001A0025 100"_s;
}

// Builds the result expected from a pass. The flight is the carrier and the number joined by a
// space, as in "AC 834", and an empty day stands for one that could not be read. The booking
// reference is fixed because pass always writes the same one.
PrintedCode boarding(const QString &flight, std::optional<int> day, const QString &from = u"YUL"_s,
                     const QString &to = u"FRA"_s)
{
    PrintedCode code(Kind::boardingPass);
    code.reference = u"ABC123"_s;
    code.from = from;
    code.to = to;
    code.flight = flight;
    code.dayOfYear = day;
    return code;
}

// The windowsLineEnds case passes "\r\n" as the break and expects the same result as with plain
// line feeds.
QString sepaLines(const QStringList &lines, const QString &breakText = u"\n"_s)
{
    return lines.join(breakText);
}

// A line's place gives it its meaning, so cases cut the list with mid or blank an entry, never
// take one out of the middle. Counted from 0, the payee stands at 5, the currency with the amount
// at 7, the structured reference at 9 and the free text at 10.
const QStringList sepaFull{u"BCD"_s,
                           u"002"_s,
                           u"1"_s,
                           u"SCT"_s,
                           u"BHBLDEHHXXX"_s,
                           u"Franz Mustermann"_s,
                           u"DE71110220330123456789"_s,
                           u"EUR12.3"_s,
                           u"GDDS"_s,
                           u"RF18539007547034"_s,
                           u"Thanks"_s};

// A QR-bill of 31 lines with the given name, amount, currency and reference.
QString swissBill(const QString &name, const QString &amount, const QString &currency, const QString &reference,
                  qsizetype lineCount = 31)
{
    // All 31 lines are made first, and those not set below stay empty, so every value keeps its
    // place however short the bill is cut afterwards.
    QStringList lines(31);
    lines[0] = u"SPC"_s;
    lines[1] = u"0200"_s;
    lines[2] = u"1"_s;
    lines[3] = u"CH4431999123000889012"_s;
    lines[4] = u"S"_s;
    lines[5] = name;
    lines[18] = amount;
    lines[19] = currency;
    lines[27] = u"QRR"_s;
    lines[28] = reference;
    lines[30] = u"EPD"_s;
    // Cutting to 28 lines keeps QRR at 27 and loses the reference at 28. Cutting to 19 ends with
    // the amount at 18 and loses the currency at 19.
    return lines.mid(0, lineCount).join(u'\n');
}

// Writes each object as its tag, a length of two digits and its value: tag 59 with "Fulano de Tal"
// becomes "5913Fulano de Tal". A value must stay below 100 characters, since a third digit in the
// length would break the layout.
QString emv(const QList<std::pair<QString, QString>> &objects)
{
    QString text;
    for (const auto &[tag, value] : objects)
        text += tag + QString::number(value.size()).rightJustified(2, u'0') + value;
    return text;
}

// Makes a token of three pieces joined by dots: header, claims and signature. The last piece is
// the same whatever the claims are, so a case can change a claim without signing anything.
QString token(const QJsonObject &claims, const QString &header = u"eyJhbGciOiJSUzI1NiJ9"_s)
{
    const QByteArray body = QJsonDocument(claims).toJson(QJsonDocument::Compact);
    // Tokens carry the URL alphabet of Base64 without trailing equals signs, so the options must
    // stay as they are for the body to have the form the parser meets in a real token.
    return header + u'.' +
           QString::fromLatin1(body.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
           u".c2lnbmF0dXJl"_s;
}

using ParserCase = CodeCase<QString>;

// One fixture serves every payload format. The prefix of each instantiation keeps repeated case
// names such as "full" apart; within one instantiation gtest needs the names to be unique.
class ParserChain : public testing::TestWithParam<ParserCase>
{
};

TEST_P(ParserChain, readsWhatTheStandardPuts)
{
    // The payload goes to the whole chain, not to one parser. An expected nullopt therefore means
    // that no parser took it, and an expected kind also means that no other parser claimed it
    // first.
    EXPECT_EQ(Codes::code(GetParam().input), GetParam().expected);
}

const QString fullPass = pass(u"YUL"_s, u"FRA"_s, u"AC"_s, u"0834"_s, u"326"_s);

// Leading zeros leave the flight, so 0834 gives "AC 834", while 000 leaves the carrier alone and
// letters give the number 0. A day that is no number leaves the pass valid without a day. The
// shortest pass taken has 58 characters, the full 60 without the last two zeros; 57 are refused.
// YU is refused because padding makes it "YU " and a blank is no letter, whereas Å counts as one.
// A million characters after the pass change nothing.
INSTANTIATE_TEST_SUITE_P(
    BoardingPasses, ParserChain,
    testing::Values(
        ParserCase{"full", fullPass, boarding(u"AC 834"_s, 326)},
        ParserCase{"trimmedFirst", u"\n  "_s + fullPass + u"\r\n"_s, boarding(u"AC 834"_s, 326)},
        ParserCase{"exactly58", fullPass.left(58), boarding(u"AC 834"_s, 326)},
        ParserCase{"only57", fullPass.left(57), std::nullopt},
        ParserCase{"zerosInside", pass(u"YUL"_s, u"FRA"_s, u"LH"_s, u"0400"_s, u"326"_s), boarding(u"LH 400"_s, 326)},
        ParserCase{"onlyZeros", pass(u"YUL"_s, u"FRA"_s, u"LH"_s, u"000"_s, u"326"_s), boarding(u"LH"_s, 326)},
        ParserCase{"noFlightDigits", pass(u"YUL"_s, u"FRA"_s, u"LH"_s, u"ABC"_s, u"326"_s), boarding(u"LH 0"_s, 326)},
        ParserCase{"blankDay", pass(u"YUL"_s, u"FRA"_s, u"LH"_s, u"0400"_s, u""_s), boarding(u"LH 400"_s, {})},
        ParserCase{"signedDay", pass(u"YUL"_s, u"FRA"_s, u"LH"_s, u"0400"_s, u"+12"_s), boarding(u"LH 400"_s, 12)},
        ParserCase{"letterDay", pass(u"YUL"_s, u"FRA"_s, u"LH"_s, u"0400"_s, u"3X6"_s), boarding(u"LH 400"_s, {})},
        // A digit in an airport makes it no boarding pass; the payload then falls to the GST parser, which refuses.
        ParserCase{"digitInAirport", pass(u"Y1L"_s, u"FRA"_s, u"AC"_s, u"0834"_s, u"326"_s), std::nullopt},
        ParserCase{"shortAirport", pass(u"YU"_s, u"FRA"_s, u"AC"_s, u"0834"_s, u"326"_s), std::nullopt},
        ParserCase{"noCarrier", pass(u"YUL"_s, u"FRA"_s, u""_s, u"0834"_s, u"326"_s), std::nullopt},
        ParserCase{"notFormatM", pass(u"YUL"_s, u"FRA"_s, u"AC"_s, u"0834"_s, u"326"_s, u"S1"_s), std::nullopt},
        ParserCase{"legCountNotDigit", pass(u"YUL"_s, u"FRA"_s, u"AC"_s, u"0834"_s, u"326"_s, u"MX"_s), std::nullopt},
        ParserCase{"accentedAirportLetters", pass(u"ÅLB"_s, u"FRA"_s, u"AC"_s, u"0834"_s, u"326"_s),
                   boarding(u"AC 834"_s, 326, u"ÅLB"_s)},
        ParserCase{"hostileLength", fullPass + QString(1 << 20, u'X'), boarding(u"AC 834"_s, 326)}),
    caseName);

// Seven lines, up to the account number, are enough; six are refused. The line "EUR12.3" splits
// into currency and amount: "EUR" alone gives just the currency, "EUR1,234.50" keeps the currency
// but drops the grouped amount, and "12.50" without a currency gives neither. The structured
// reference wins over the free text, so "Thanks" is not reported in the full case; with an empty
// structured line "Invoice 4711" takes its place.
INSTANTIATE_TEST_SUITE_P(
    SepaTransfers, ParserChain,
    testing::Values(
        ParserCase{"full", sepaLines(sepaFull),
                   printedCode(Kind::sepaTransfer, u"Franz Mustermann"_s, 12.3, u"EUR"_s, u"RF18539007547034"_s)},
        ParserCase{"windowsLineEnds", sepaLines(sepaFull, u"\r\n"_s),
                   printedCode(Kind::sepaTransfer, u"Franz Mustermann"_s, 12.3, u"EUR"_s, u"RF18539007547034"_s)},
        ParserCase{"exactlySeven", sepaLines(sepaFull.mid(0, 7)),
                   printedCode(Kind::sepaTransfer, u"Franz Mustermann"_s, {}, {}, {})},
        ParserCase{"currencyOnly", sepaLines(sepaFull.mid(0, 7) << u"EUR"_s),
                   printedCode(Kind::sepaTransfer, u"Franz Mustermann"_s, {}, u"EUR"_s, {})},
        ParserCase{"amountWithoutCurrency", sepaLines(sepaFull.mid(0, 7) << u"12.50"_s),
                   printedCode(Kind::sepaTransfer, u"Franz Mustermann"_s, {}, {}, {})},
        ParserCase{"groupedAmount", sepaLines(sepaFull.mid(0, 7) << u"EUR1,234.50"_s),
                   printedCode(Kind::sepaTransfer, u"Franz Mustermann"_s, {}, u"EUR"_s, {})},
        ParserCase{"remittanceText", sepaLines(sepaFull.mid(0, 9) << QString() << u"Invoice 4711"_s),
                   printedCode(Kind::sepaTransfer, u"Franz Mustermann"_s, 12.3, u"EUR"_s, u"Invoice 4711"_s)},
        ParserCase{"noPayee", sepaLines(QStringList(sepaFull).replaceInStrings(u"Franz Mustermann"_s, QString())),
                   printedCode(Kind::sepaTransfer, {}, 12.3, u"EUR"_s, u"RF18539007547034"_s)},
        ParserCase{"sixLines", sepaLines(sepaFull.mid(0, 6)), std::nullopt},
        ParserCase{"instantTransfer", sepaLines(QStringList(sepaFull).replaceInStrings(u"SCT"_s, u"INST"_s)),
                   std::nullopt}),
    caseName);

// An empty amount is a bill whose payer fills in the sum, so it is read without an amount and not
// refused. A missing reference is accepted in the same way, but a bill that ends before its
// currency line is no bill.
INSTANTIATE_TEST_SUITE_P(
    SwissBills, ParserChain,
    testing::Values(
        ParserCase{"full",
                   swissBill(u"Robert Schneider AG"_s, u"1949.75"_s, u"CHF"_s, u"210000000003139471430009017"_s),
                   printedCode(Kind::swissBill, u"Robert Schneider AG"_s, 1949.75, u"CHF"_s,
                               u"210000000003139471430009017"_s)},
        ParserCase{"openAmount", swissBill(u"Pia Rutschmann"_s, QString(), u"EUR"_s, QString()),
                   printedCode(Kind::swissBill, u"Pia Rutschmann"_s, {}, u"EUR"_s, {})},
        ParserCase{"noReferenceLine", swissBill(u"Pia Rutschmann"_s, u"10"_s, u"CHF"_s, u"RF18"_s, 28),
                   printedCode(Kind::swissBill, u"Pia Rutschmann"_s, 10, u"CHF"_s, {})},
        ParserCase{"nineteenLines", swissBill(u"Pia Rutschmann"_s, u"10"_s, u"CHF"_s, QString(), 19), std::nullopt}),
    caseName);

// The scheme and the item names are matched in any case, and INR stands in when no cu item names a
// currency. The reference comes from tn, or from tr when there is no tn. A repeated item keeps its
// first value, an amount such as "abc" is left out, and an escape that cannot be decoded refuses
// the whole link.
INSTANTIATE_TEST_SUITE_P(
    UpiLinks, ParserChain,
    testing::Values(ParserCase{"full", u"upi://pay?pa=shop@okbank&pn=Corner%20Shop&am=250.00&tn=Order 42"_s,
                               printedCode(Kind::upi, u"Corner Shop"_s, 250, u"INR"_s, u"Order 42"_s)},
                    ParserCase{"capitals", u"UPI://PAY?PA=kiran@upi&PN=Kiran&AM=10&CU=USD"_s,
                               printedCode(Kind::upi, u"Kiran"_s, 10, u"USD"_s, {})},
                    ParserCase{"transactionReference", u"upi://pay?pn=Asha&tr=TR998"_s,
                               printedCode(Kind::upi, u"Asha"_s, {}, u"INR"_s, u"TR998"_s)},
                    ParserCase{"firstItemWins", u"upi://pay?pn=First&pn=Second&am=abc"_s,
                               printedCode(Kind::upi, u"First"_s, {}, u"INR"_s, {})},
                    ParserCase{"itemWithoutValue", u"upi://pay?pn&am=5"_s, printedCode(Kind::upi, {}, 5, u"INR"_s, {})},
                    ParserCase{"nothingButTheLink", u"upi://pay"_s, printedCode(Kind::upi, {}, {}, u"INR"_s, {})},
                    ParserCase{"brokenEscape", u"upi://pay?pn=%zz"_s, std::nullopt}),
    caseName);

// Order matters here, because cases cut this list by index: mid(0, 5) ends with the amount in
// object 54, and mid(5) starts with the country in 58.
const QList<std::pair<QString, QString>> pixObjects{{u"00"_s, u"01"_s},
                                                    {u"26"_s, u"0014br.gov.bcb.pix0111123456789"_s},
                                                    {u"52"_s, u"0000"_s},
                                                    {u"53"_s, u"986"_s},
                                                    {u"54"_s, u"123.45"_s},
                                                    {u"58"_s, u"BR"_s},
                                                    {u"59"_s, u"Fulano de Tal"_s},
                                                    {u"60"_s, u"BRASILIA"_s},
                                                    {u"63"_s, u"1D3D"_s}};

// Gives a copy of the sample with one value exchanged, and emv then works out the new length.
// Object 63 is left as it was, and a tag that the sample lacks changes nothing.
QList<std::pair<QString, QString>> pixWith(const QString &tag, const QString &value)
{
    QList<std::pair<QString, QString>> objects = pixObjects;
    for (auto &object : objects) {
        if (object.first == tag)
            object.second = value;
    }
    return objects;
}

// The objects are walked from the front, and the walk ends at the first one that cannot be
// measured while keeping what came before. "5999Fulano" claims 99 characters with 6 left, so the
// payee is missing but amount and currency stay. "54xx" hides the payee as well, although object
// 59 follows intact. Unlike in UPI links, a repeated tag takes its last value. Currency 840 is
// left out, but the code is still read.
INSTANTIATE_TEST_SUITE_P(
    PixCodes, ParserChain,
    testing::Values(ParserCase{"full", emv(pixObjects),
                               printedCode(Kind::pix, u"Fulano de Tal"_s, 123.45, u"BRL"_s, {})},
                    ParserCase{"dollars", emv(pixWith(u"53"_s, u"840"_s)),
                               printedCode(Kind::pix, u"Fulano de Tal"_s, 123.45, {}, {})},
                    ParserCase{"formatTwo", emv(pixWith(u"00"_s, u"02"_s)), std::nullopt},
                    ParserCase{"lengthPastTheEnd", emv(pixObjects.mid(0, 5)) + u"5999Fulano"_s,
                               printedCode(Kind::pix, {}, 123.45, u"BRL"_s, {})},
                    ParserCase{"unreadableLength", emv(pixObjects.mid(0, 4)) + u"54xx123.45"_s + emv(pixObjects.mid(5)),
                               printedCode(Kind::pix, {}, {}, u"BRL"_s, {})},
                    ParserCase{"laterTagWins", emv(pixObjects) + u"5903Bea"_s,
                               printedCode(Kind::pix, u"Bea"_s, 123.45, u"BRL"_s, {})}),
    caseName);

// DocDt puts the day first: 05/03/2024 is expected back as 2024-03-05.
const QJsonObject gstClaims{{u"SellerGstin"_s, u"29AAACI1234F1Z5"_s},
                            {u"DocNo"_s, u"INV/2024/001"_s},
                            {u"DocDt"_s, u"05/03/2024"_s},
                            {u"TotInvVal"_s, 1180.5}};

// Inserting a key that is already there replaces its value, so the result still has one entry for
// each claim.
QJsonObject claimsWith(const QString &key, const QJsonValue &value)
{
    QJsonObject claims = gstClaims;
    claims.insert(key, value);
    return claims;
}

// Here the claims are JSON text inside a string under "data", so a reader has to parse twice:
// first the token's body, then that string.
QString wrapped(const QJsonObject &inner)
{
    return token(
        {{u"data"_s, QString::fromUtf8(QJsonDocument(inner).toJson(QJsonDocument::Compact))}, {u"iss"_s, u"NIC"_s}});
}

// Either the seller or the document number is enough to make the token an invoice; a token with
// only date and total is refused. A claim of unusable form costs just its own field: 31/02/2024
// leaves out the date, and the number 42 as DocNo leaves out the reference. The total may be a
// number or text.
INSTANTIATE_TEST_SUITE_P(
    GstInvoices, ParserChain,
    testing::Values(ParserCase{"insideData", wrapped(gstClaims),
                               printedCode(Kind::gstInvoice, {}, 1180.5, u"INR"_s, u"INV/2024/001"_s, u"2024-03-05"_s)},
                    ParserCase{"plainClaims", token(gstClaims),
                               printedCode(Kind::gstInvoice, {}, 1180.5, u"INR"_s, u"INV/2024/001"_s, u"2024-03-05"_s)},
                    ParserCase{"totalAsText", token(claimsWith(u"TotInvVal"_s, u"1180.00"_s)),
                               printedCode(Kind::gstInvoice, {}, 1180, u"INR"_s, u"INV/2024/001"_s, u"2024-03-05"_s)},
                    ParserCase{"impossibleDate", token(claimsWith(u"DocDt"_s, u"31/02/2024"_s)),
                               printedCode(Kind::gstInvoice, {}, 1180.5, u"INR"_s, u"INV/2024/001"_s)},
                    ParserCase{"numberAsReference", token(claimsWith(u"DocNo"_s, 42)),
                               printedCode(Kind::gstInvoice, {}, 1180.5, u"INR"_s, {}, u"2024-03-05"_s)},
                    ParserCase{"neitherSellerNorNumber", token({{u"DocDt"_s, u"05/03/2024"_s}, {u"TotInvVal"_s, 10}}),
                               std::nullopt},
                    ParserCase{"sellerOnly", token({{u"SellerGstin"_s, u"29AAACI1234F1Z5"_s}}),
                               printedCode(Kind::gstInvoice, {}, {}, u"INR"_s, {})},
                    ParserCase{"notAToken", token(gstClaims, u"abc"_s), std::nullopt},
                    ParserCase{"twoPieces", token(gstClaims).section(u'.', 0, 1), std::nullopt},
                    ParserCase{"bodyNotBase64", u"eyJhbGciOiJIUzI1NiJ9.@@@@.c2ln"_s, std::nullopt},
                    ParserCase{"bodyNotAnObject", u"eyJhbGciOiJIUzI1NiJ9.WzEsMiwzXQ.c2ln"_s, std::nullopt},
                    ParserCase{"plainWords", u"Thank you for shopping"_s, std::nullopt}),
    caseName);

TEST(CodesNumber, readsOnlyWholeDecimalNumbers)
{
    // An empty expected value means refusal. The whole text must be the number, so blanks at the
    // front, grouping and decimal commas are refused and not read as far as they go: "12,50" must
    // not become 12. "1e999" is refused because it is too large for a double.
    const QList<std::pair<QString, std::optional<double>>> cases{
        {u"12.5"_s, 12.5}, {u"-3"_s, -3},       {u"+.5"_s, 0.5},  {u"1e3"_s, 1000}, {u"7."_s, 7},
        {u" 12"_s, {}},    {u"1,234.50"_s, {}}, {u"1 234"_s, {}}, {u"12,50"_s, {}}, {u""_s, {}},
        {u"."_s, {}},      {u"inf"_s, {}},      {u"nan"_s, {}},   {u"1e999"_s, {}}, {u"0x1A"_s, {}},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(Codes::number(text), expected) << text.toStdString();
}

TEST(CodeHints, holdTheWordsInOrder)
{
    // The count and both ends pin the list, so adding or removing a word means changing this
    // number too.
    EXPECT_EQ(Codes::hints().size(), 71);
    EXPECT_EQ(Codes::hints().front(), u"boarding"_s);
    EXPECT_EQ(Codes::hints().back(), u"tiket"_s);
    // The listed words must be in lower case, while the pages tested below have INVOICE and
    // ÜBERWEISUNG in capitals and are still found.
    for (const QString &word : Codes::hints())
        EXPECT_EQ(word, word.toLower());
}

TEST(CodeHints, findAWordInTheFirst6000Characters)
{
    // Plural endings are accepted, as in "bills" and "Rechnungen", but not other longer words such
    // as "Billing". A hyphen separates words, so "e-invoice" counts. The Japanese word is found
    // although another character stands directly before it. The last two cases mark the limit:
    // 5995 characters and " bill" make exactly 6000, while " invoice" would end at 6003 and is cut
    // to " invo".
    const QList<std::pair<QString, bool>> cases{
        {u"Your INVOICE for March"_s, true},
        {u"Scanned with the office copier"_s, false}, // "scan" begins a longer word
        {u"Billing address: 12 Main Street"_s, false},
        {u"Two bills and three invoices"_s, true},
        {u"Ihre Rechnungen vom Mai"_s, true},
        {u"Our e-invoice, pay by transfer"_s, true},
        {u"Abrechnung der Nebenkosten"_s, false}, // "rechnung" inside a word
        {u"ÜBERWEISUNG an"_s, true},
        {u"Посадочный талон"_s, true},
        {u"ご請求書"_s, true},
        {u"A letter from grandma"_s, false},
        {QString(5995, u'x') + u" invoice"_s, false},
        {QString(5995, u'x') + u" bill"_s, true},
    };
    // Only the last 40 characters are printed on failure, which is where the long cases have their
    // word.
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(Codes::mentionsCodes(text), expected) << text.right(40).toStdString();
}

} // namespace
