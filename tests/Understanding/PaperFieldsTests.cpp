// Paper fields of bills and receipts in several languages: printed codes first, then the letterhead and text; the
// reference behind its label, and the one-line summary.
#include "Understanding/PaperFields.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

const LocalCalendar german(u"Europe/Berlin"_s, u"de_DE"_s);
const QDateTime now(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);

FileContent paper(const QString &text)
{
    FileContent content;
    content.text = text;
    return content;
}

} // namespace

TEST(PaperFields, ReferencesBehindTheirLabels)
{
    const struct
    {
        QString text;
        std::optional<QString> reference;
    } cases[] = {
        {u"Invoice No: INV-2024-0042"_s, u"INV-2024-0042"_s},
        {u"Reference: ABC"_s, std::nullopt},
        {u"Rechnungsnummer 12345"_s, u"12345"_s},
        {u"Facture n° F2024/118 du 3 mars"_s, u"F2024/118"_s},
        {u"請求書番号：A-7781"_s, u"A-7781"_s},
        {u"Номер счёта: 55-01"_s, u"55-01"_s},
        // A later label on the same line is tried when the first gives nothing.
        {u"Bill number pending, ref no 88123"_s, u"88123"_s},
        // A letter whose lower case is longer stands before the label.
        {u"İSTANBUL ŞUBESİ Fatura No: TR-2024-77"_s, u"TR-2024-77"_s},
        {u"Total 12.00"_s, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PaperFields::referenceIn(c.text), c.reference) << c.text.toStdString();

    const QString filler = u"Position\n"_s.repeated(40);
    EXPECT_EQ(PaperFields::referenceIn(filler + u"Invoice No: 4711"_s), std::nullopt);
    EXPECT_EQ(PaperFields::referenceIn(filler.left(filler.size() - 9) + u"Invoice No: 4711"_s), u"4711"_s);
}

TEST(PaperFields, ReadFromTextInSeveralLanguages)
{
    const auto day = [](int year, int month, int dayOfMonth) {
        return QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0), QTimeZone("Europe/Berlin"));
    };
    const struct
    {
        QString text;
        PaperFields fields;
    } cases[] = {
        {u"Stadtwerke Musterstadt GmbH\nRechnung\nRechnungsnummer 2024-117\nDatum 01.03.2024\n"
         "Gesamtbetrag: 1.234,56 €\nZahlbar bis 20.03.2024"_s,
         {u"Stadtwerke Musterstadt GmbH"_s, day(2024, 3, 1), day(2024, 3, 20), u"€1,234.56"_s, u"2024-117"_s}},
        // The only date stands behind a due label: a due date and no issue date.
        {u"Zahnarztpraxis Dr. Weber\nRechnung Nr. 889\nfällig am 15.04.2024\nSumme 120,00 €"_s,
         {u"Zahnarztpraxis Dr. Weber"_s, std::nullopt, day(2024, 4, 15), u"€120.00"_s, u"889"_s}},
        {u"CORNER HARDWARE\nReceipt No: R-5512\n03/02/2024\nTOTAL $48.60"_s,
         {u"CORNER HARDWARE"_s, day(2024, 2, 3), std::nullopt, u"$48.60"_s, u"R-5512"_s}},
        // An English payment reminder whose only date is its due date.
        {u"Northfield Water\nPayment reminder\nInvoice No: NW-204\nPayment due: 28 March 2024\nTotal £64.10"_s,
         {u"Northfield Water"_s, std::nullopt, day(2024, 3, 28), u"£64.10"_s, u"NW-204"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PaperFields::of(paper(c.text), now, german), c.fields)
            << c.text.toStdString() << "\n"
            << PaperFields::of(paper(c.text), now, german).summary(german).toStdString();
}

TEST(PaperFields, PrintedCodesWin)
{
    FileContent content = paper(u"Stadtwerke Musterstadt\nRechnungsnummer 2024-117\nGesamtbetrag: 99,00 €"_s);
    PrintedCode bare(PrintedCode::Kind::sepaTransfer);
    PrintedCode transfer(PrintedCode::Kind::sepaTransfer);
    transfer.payee = u"Stadtwerke Musterstadt GmbH"_s;
    transfer.amount = 1234.5;
    transfer.currency = u"EUR"_s;
    transfer.reference = u"RF18539007547034"_s;
    content.codes = QList<PrintedCode>{bare, transfer};
    const PaperFields fields = PaperFields::of(content, now, german);
    EXPECT_EQ(fields.sender, transfer.payee);
    EXPECT_EQ(fields.total, transfer.writtenAmount());
    EXPECT_EQ(fields.reference, transfer.reference);
}

TEST(PaperFields, Summary)
{
    EXPECT_EQ(PaperFields().summary(german), u"sender - | issued - | due - | total - | reference -"_s);
    const PaperFields fields{u"Acme"_s, QDateTime(QDate(2024, 3, 14), QTime(23, 30), Qt::UTC),
                             QDateTime(QDate(2024, 4, 1), QTime(12, 0), Qt::UTC), u"€12.50"_s, u"INV-7"_s};
    // Days in the calendar's time zone: 23:30 UTC is already the 15th in Berlin.
    EXPECT_EQ(fields.summary(german),
              u"sender Acme | issued 2024-03-15 | due 2024-04-01 | total €12.50 | reference INV-7"_s);
    EXPECT_EQ(PaperFields::of(paper(QString()), now, german), PaperFields());
}
