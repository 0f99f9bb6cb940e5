// Dates in text: the detector's and the paper readers' dates merged in text order, the plausible span, dates of
// birth and deadlines left out, due dates and the date a paper was issued, on papers of several languages.
#include "Understanding/TextDates.h"

#include <QTimeZone>
#include <QtConcurrent>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::TextClues;

namespace {

// A wall-clock time on a day, noon unless given.
struct Day
{
    QDate day;
    // The default lets most cases name just a day, because a date printed without a time is read
    // as noon in the calendar's zone.
    QTime time = QTime(12, 0);
};

// Both calendars share one time zone and differ only in their locale, so a different answer for
// the same text comes from the order of day and month.
const LocalCalendar british(u"Europe/Berlin"_s, u"en_GB"_s);
const LocalCalendar american(u"Europe/Berlin"_s, u"en_US"_s);
const QDateTime now(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);

// Turns the expected wall-clock times into instants in the calendar's own zone. The same day at
// noon is a different instant in Berlin and in Tokyo, so the calendar passed here has to be the
// one the text was read with.
QList<QDateTime> inZone(const LocalCalendar &calendar, const QList<Day> &days)
{
    QList<QDateTime> instants;
    for (const Day &day : days)
        instants.append(QDateTime(day.day, day.time, QTimeZone(calendar.timeZoneId().toUtf8())));
    return instants;
}

} // namespace

TEST(TextDates, OnlyPlausibleDatesCount)
{
    // The span runs from 1990 to 400 days after now (6 July 2025, 12:00 UTC).
    const QString text = u"31/12/1989 01/01/1990 06/07/2025 07/07/2025 2025-07-06 2025-07-07"_s;
    // Noon on 6 July 2025 in Berlin is 10:00 UTC, two hours inside the limit; noon on the 7th is
    // 22 hours past it. The slashed dates appear twice because two readers find them, the
    // year-first one once.
    EXPECT_EQ(dates(text, now, false, british),
              inZone(british, {{{1990, 1, 1}}, {{1990, 1, 1}}, {{2025, 7, 6}}, {{2025, 7, 6}}, {{2025, 7, 6}}}));
    // With the third argument true the result is still a list, but holds at most the first date.
    EXPECT_EQ(dates(text, now, true, british), inZone(british, {{{1990, 1, 1}}}));
    // Nothing to find, no time to measure from, or a now so early that the span is empty.
    EXPECT_TRUE(dates(QString(), now, false, british).isEmpty());
    EXPECT_FALSE(firstDate(QString(), now, british).has_value());
    EXPECT_TRUE(dates(text, QDateTime(), false, british).isEmpty());
    // 400 days after 20 November 1988 is 25 December 1989, before the span's start in 1990, so no
    // date can lie inside.
    EXPECT_TRUE(dates(text, QDateTime(QDate(1988, 11, 20), QTime(0, 0), Qt::UTC), false, british).isEmpty());
    EXPECT_FALSE(firstDate(text, QDateTime(QDate(1980, 1, 1), QTime(0, 0), Qt::UTC), british).has_value());
}

TEST(TextDates, MergesDetectorAndPaperReadersInTextOrder)
{
    // Dates found by several readers are not merged into one: `all` keeps each reading, so a count
    // of two doesn't mean that the paper prints the date twice.
    const struct
    {
        QString text;
        // Held by reference, so the calendar has to outlive the table; both calendars used here
        // are constants of the file.
        const LocalCalendar &calendar;
        QList<Day> all, first;
    } cases[] = {
        // The numeric reader and the detector both read a numeric date; a year-first date yields to the detector.
        {u"Paid 15/03/2024"_s, british, {{{2024, 3, 15}}, {{2024, 3, 15}}}, {{{2024, 3, 15}}}},
        {u"Paid 2024-03-15"_s, british, {{{2024, 3, 15}}}, {{{2024, 3, 15}}}},
        // Two paper readers find one year-first date the detector can't read.
        {u"٢٠٢٤.٣.١٥"_s, british, {{{2024, 3, 15}}, {{2024, 3, 15}}}, {{{2024, 3, 15}}}},
        // At the same position the detector comes first; a reader's date that begins earlier wins in first mode.
        {u"Paid 15/03/2024 14:30"_s,
         british,
         {{{2024, 3, 15}, QTime(14, 30)}, {{2024, 3, 15}}},
         {{{2024, 3, 15}, QTime(14, 30)}}},
        {u"١٥/٠٣/٢٠٢٤ then 1 April 2024"_s, british, {{{2024, 3, 15}}, {{2024, 4, 1}}}, {{{2024, 3, 15}}}},
        // A range gives its start and then its end; a start without a year shares the end's.
        {u"Valid from 1 May 2024 to 5 May 2024"_s, british, {{{2024, 5, 1}}, {{2024, 5, 5}}}, {{{2024, 5, 1}}}},
        {u"Usage April 1 - April 30, 2021"_s, american, {{{2021, 4, 1}}, {{2021, 4, 30}}}, {{{2021, 4, 1}}}},
        // The paper's own dates prove the order: the detector's "03/04/2024" is read again.
        {u"25/12/2023 and 03/04/2024"_s,
         american,
         {{{2023, 12, 25}}, {{2023, 12, 25}}, {{2024, 4, 3}}, {{2024, 4, 3}}},
         {{{2023, 12, 25}}}},
        {u"12/25/2023 and 03/04/2024"_s,
         british,
         {{{2023, 12, 25}}, {{2023, 12, 25}}, {{2024, 3, 4}}, {{2024, 3, 4}}},
         {{{2023, 12, 25}}}},
        {u"Issued 03/04/2024"_s, american, {{{2024, 3, 4}}, {{2024, 3, 4}}}, {{{2024, 3, 4}}}},
        // A day the calendar lacks is no date, from any reader.
        {u"Issued 31/04/2024, 31.04.2024, 2024-04-31, 31 avril 2024, April 31, 2024"_s, british, {}, {}},
        // English deadlines are no date of the paper's own, but the numeric reader is not told by them.
        {u"Please pay before 15 March 2024"_s, british, {}, {}},
        {u"valid until 01/06/2025"_s, british, {{{2025, 6, 1}}}, {{{2025, 6, 1}}}},
        {u"Offer valid within 2024-06-30"_s, british, {}, {}},
        // Weekdays, relative words and times are not a paper's date.
        {u"Open tomorrow, Friday and Monday at 10:30"_s, british, {}, {}},
        // A date of birth is dropped from the paper readers; the detector's reading of it stays.
        {u"DOB: 12.05.1995"_s, british, {{{1995, 5, 12}}}, {{{1995, 5, 12}}}},
        {u"जन्म तिथि: १२/०५/१९९५, दिनांक: १२/०५/२०२४"_s, british, {{{2024, 5, 12}}}, {{{2024, 5, 12}}}},
    };
    // Both modes run over each text, and in every row the first mode's list is the head of the
    // full one, or empty with it.
    for (const auto &c : cases) {
        EXPECT_EQ(dates(c.text, now, false, c.calendar), inZone(c.calendar, c.all)) << c.text.toStdString();
        EXPECT_EQ(dates(c.text, now, true, c.calendar), inZone(c.calendar, c.first)) << c.text.toStdString();
    }
}

TEST(TextDates, DueDatesStandRightBehindTheirLabel)
{
    // A label only reaches a date close behind it on its own line: the date on the line after
    // "sofort" and the one behind a long sentence are not due dates.
    const struct
    {
        QString text;
        QList<Day> due;
        // The first date in the text that isn't a due date, so 15 May is taken before 1 April in
        // the Spanish case. When a due date is the only date on the paper, it is given here as
        // well.
        std::optional<Day> issued;
    } cases[] = {
        {u"Fällig am 20.03.2024\nRechnungsdatum 01.03.2024"_s, {{{2024, 3, 20}}}, Day{{2024, 3, 1}}},
        {u"Fällig am 20.03.2024"_s, {{{2024, 3, 20}}}, Day{{2024, 3, 20}}},
        {u"Zahlungsziel: sofort\n15.03.2024"_s, {}, Day{{2024, 3, 15}}},
        {u"Zahlbar bis: bitte beachten Sie die Frist auf Seite zwei 20.03.2024"_s, {}, Day{{2024, 3, 20}}},
        // The first label of the table that a line holds decides, at its first occurrence.
        {u"Vencimiento: 30/04/2024 · Fecha de vencimiento 15/05/2024\r\nFecha 01/04/2024"_s,
         {{{2024, 4, 30}}},
         Day{{2024, 5, 15}}},
        {u"ÉCHÉANCE 12/03/2024\u2028Date 12/03/2024 09:00"_s, {{{2024, 3, 12}}}, Day{{2024, 3, 12}}},
        {u"No dates at all"_s, {}, std::nullopt},
        // English bills: their labels after those of the other languages.
        {u"Invoice 01/03/2024\nPayment due: 31 March 2024"_s, {{{2024, 3, 31}}}, Day{{2024, 3, 1}}},
        {u"Payment due date 15/04/2024\nStatement date 01/04/2024"_s, {{{2024, 4, 15}}}, Day{{2024, 4, 1}}},
        {u"DUE DATE: 20.05.2024"_s, {{{2024, 5, 20}}}, Day{{2024, 5, 20}}},
        {u"Bill of 2 May 2024, due by 16 May 2024"_s, {{{2024, 5, 16}}}, Day{{2024, 5, 2}}},
        {u"Please pay by 30 April 2024. Issued 10 April 2024"_s, {{{2024, 4, 30}}}, Day{{2024, 4, 10}}},
        {u"Date due: see overleaf\n12/04/2024"_s, {}, Day{{2024, 4, 12}}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(dueDates(c.text, now, british), inZone(british, c.due)) << c.text.toStdString();
        const std::optional<QDateTime> issued = firstDate(c.text, now, british);
        // Ends the test on a mismatch, so that below either both optionals hold a date or neither
        // does.
        ASSERT_EQ(issued.has_value(), c.issued.has_value()) << c.text.toStdString();
        if (issued)
            EXPECT_EQ(*issued, inZone(british, {*c.issued}).first()) << c.text.toStdString();
    }
}

TEST(TextDates, RereadsOnlyPlainNumericDates)
{
    // The reading to be corrected: "03/04/2024" taken month first. Every text that can't be reread
    // has to return exactly this value, which is why 4 March is expected so often below.
    const QDateTime given = QDateTime(QDate(2024, 3, 4), QTime(12, 0), QTimeZone("Europe/Berlin"));
    // Only a text of three plain numbers with two possible orders is read again. Equal numbers, a
    // day above 12, a missing or fourth part, a letter, and years such as 1899 or 99999 all leave
    // the given date as it is. Dots and doubled separators are accepted.
    const struct
    {
        QString text;
        // The order wanted for the new reading. With false, "03/04/2024" comes out as the given 4
        // March.
        bool dayFirst;
        Day expected;
    } cases[] = {
        {u"03/04/2024"_s, true, {{2024, 4, 3}}},   {u"03/04/2024"_s, false, {{2024, 3, 4}}},
        {u"3.4.2024"_s, true, {{2024, 4, 3}}},     {u"03//04/2024"_s, true, {{2024, 4, 3}}},
        {u"04/04/2024"_s, true, {{2024, 3, 4}}},   {u"13/04/2024"_s, true, {{2024, 3, 4}}},
        {u"03/04/1899"_s, true, {{2024, 3, 4}}},   {u"03/04"_s, true, {{2024, 3, 4}}},
        {u"03/04/2024/1"_s, true, {{2024, 3, 4}}}, {u"0a/04/2024"_s, true, {{2024, 3, 4}}},
        {u"03/04/99999"_s, true, {{2024, 3, 4}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reread(c.text, given, c.dayFirst, british), inZone(british, {c.expected}).first())
            << c.text.toStdString();
}

TEST(TextDates, ReadsPapersOfManyLanguages)
{
    // These calendars are local, and the table below refers to them, so they have to be declared
    // before it.
    const LocalCalendar german(u"Europe/Berlin"_s, u"de_DE"_s);
    const LocalCalendar indian(u"Asia/Kolkata"_s, u"en_IN"_s);
    const LocalCalendar japanese(u"Asia/Tokyo"_s, u"ja_JP"_s);
    // The calendar is the user's, not the paper's: French, Russian and Turkish papers are read
    // with a British one, Chinese and Korean ones with a Japanese one. Month words and due labels
    // therefore have to be recognised whatever the locale.
    const struct
    {
        // Names the case in a failure message, where the whole text would be hard to read.
        const char *paper;
        QString text;
        const LocalCalendar &calendar;
        // Not necessarily an issue date in the strict sense: the bank statement gives 1 February,
        // the start of its period, because that date is printed before the statement date.
        std::optional<Day> issued;
        // Empty where no known label stands right before a date. In the American bill the amount
        // comes between "due" and the date, so 25 March is not reported.
        QList<Day> due;
        // Two readers that both find a range each give its start and end, hence the order 1, 29,
        // 1, 29 February in the German invoice. In the American bill 03/25/2024 can only be month
        // first, which makes 03/04/2024 4 March despite the British calendar. The passport's
        // expiry in 2030 is beyond the 400 days.
        QList<Day> all;
    } cases[] = {
        {"German invoice",
         u"Musterfirma GmbH · Hauptstraße 5 · 10115 Berlin\nRechnung Nr. 2024-117\nRechnungsdatum: 05.03.2024\n"
         u"Leistungszeitraum: 01.02.2024 - 29.02.2024\nZahlbar bis 19.03.2024 ohne Abzug\nGesamtbetrag 119,00 €"_s,
         german,
         Day{{2024, 3, 5}},
         {{{2024, 3, 19}}},
         {{{2024, 3, 5}},
          {{2024, 3, 5}},
          {{2024, 2, 1}},
          {{2024, 2, 29}},
          {{2024, 2, 1}},
          {{2024, 2, 29}},
          {{2024, 3, 19}},
          {{2024, 3, 19}}}},
        {"French invoice",
         u"Facture N° F-2024-031\nDate : 12 février 2024\nÉchéance : 12 mars 2024\nTotal TTC 84,00 €"_s,
         british,
         Day{{2024, 2, 12}},
         {{{2024, 3, 12}}},
         {{{2024, 2, 12}}, {{2024, 3, 12}}}},
        {"Spanish receipt",
         u"SUPERMERCADO EL SOL S.L.\nTicket 0042-118\nFecha: 15 de marzo de 2024 10:42\nTOTAL 23,45 €"_s,
         british,
         Day{{2024, 3, 15}, QTime(10, 42)},
         {},
         {{{2024, 3, 15}, QTime(10, 42)}}},
        {"Italian invoice",
         u"Fattura n. 12/2024\nData: 5 marzo 2024\nScadenza: 4 aprile 2024\nTotale € 61,00"_s,
         british,
         Day{{2024, 3, 5}},
         {{{2024, 4, 4}}},
         {{{2024, 3, 5}}, {{2024, 4, 4}}}},
        {"Portuguese invoice",
         u"Fatura nº 123\nData de emissão: 10/03/2024\nData de vencimento: 25/03/2024\nTotal 45,90 €"_s,
         british,
         Day{{2024, 3, 10}},
         {{{2024, 3, 25}}},
         {{{2024, 3, 10}}, {{2024, 3, 10}}, {{2024, 3, 25}}, {{2024, 3, 25}}}},
        {"Dutch train ticket",
         u"NS Treinkaartje\nGeldig op 15 maart 2024\nVan Amsterdam Centraal naar Utrecht"_s,
         british,
         Day{{2024, 3, 15}},
         {},
         {{{2024, 3, 15}}}},
        {"American utility bill read with a day-first locale",
         u"Springfield Power & Light\n742 Evergreen Terrace, Springfield, IL 62704\nStatement date 03/04/2024\n"
         u"Amount due $84.10 by 03/25/2024"_s,
         british,
         Day{{2024, 3, 4}},
         {},
         {{{2024, 3, 4}}, {{2024, 3, 4}}, {{2024, 3, 25}}}},
        {"British bank statement",
         u"Statement period 01/02/2024 to 29/02/2024\nStatement date 01/03/2024\nBalance £1,204.17"_s,
         british,
         Day{{2024, 2, 1}},
         {},
         {{{2024, 2, 1}}, {{2024, 2, 29}}, {{2024, 2, 1}}, {{2024, 2, 29}}, {{2024, 3, 1}}, {{2024, 3, 1}}}},
        {"Indian payslip",
         u"Payslip for the month of March 2024\nPay date: 29/03/2024\nEmployee: R. Sharma   Date of birth: 12/05/1990\n"
         u"Net pay ₹ 54,200"_s,
         indian,
         Day{{2024, 3, 29}},
         {},
         {{{2024, 3, 29}}, {{2024, 3, 29}}, {{1990, 5, 12}}}},
        {"Passport",
         u"PASSPORT\nSurname SMITH\nDate of issue 05 JAN 2020\nDate of expiry 05 JAN 2030"_s,
         british,
         Day{{2020, 1, 5}},
         {},
         {{{2020, 1, 5}}}},
        {"Japanese bill",
         u"ご請求書\n発行日 2024年3月1日\nお支払期限 2024年3月31日\nご請求金額 ¥12,800"_s,
         japanese,
         Day{{2024, 3, 1}},
         {{{2024, 3, 31}}},
         {{{2024, 3, 1}}, {{2024, 3, 31}}}},
        {"Chinese invoice",
         u"发票\n开票日期：2024年3月8日\n付款期限：2024年4月8日"_s,
         japanese,
         Day{{2024, 3, 8}},
         {{{2024, 4, 8}}},
         {{{2024, 3, 8}}, {{2024, 4, 8}}}},
        {"Korean bill",
         u"청구서\n발행일: 2024년 3월 1일\n납부기한: 2024년 3월 25일"_s,
         japanese,
         Day{{2024, 3, 1}},
         {{{2024, 3, 25}}},
         {{{2024, 3, 1}}, {{2024, 3, 25}}}},
        {"Russian invoice",
         u"Счёт на оплату № 45 от 3 марта 2024 г.\nОплатить до 10 марта 2024 г.\nИтого: 12 000,00 ₽"_s,
         british,
         Day{{2024, 3, 3}},
         {{{2024, 3, 10}}},
         {{{2024, 3, 3}}, {{2024, 3, 10}}}},
        {"Turkish invoice",
         u"FATURA\nFatura Tarihi: 15 Mart 2024\nSon Ödeme Tarihi: 29 Mart 2024"_s,
         british,
         Day{{2024, 3, 15}},
         {{{2024, 3, 29}}},
         {{{2024, 3, 15}}, {{2024, 3, 29}}}},
        {"Indonesian bill",
         u"Tagihan Listrik\nTanggal: 1 Maret 2024\nJatuh tempo: 20 Maret 2024"_s,
         british,
         Day{{2024, 3, 1}},
         {{{2024, 3, 20}}},
         {{{2024, 3, 1}}, {{2024, 3, 20}}}},
    };
    // The three functions are checked on the same text because they build on the same dates: a
    // change to one reader can move a date in all three results.
    for (const auto &c : cases) {
        EXPECT_EQ(dates(c.text, now, false, c.calendar), inZone(c.calendar, c.all)) << c.paper;
        EXPECT_EQ(dueDates(c.text, now, c.calendar), inZone(c.calendar, c.due)) << c.paper;
        const std::optional<QDateTime> issued = firstDate(c.text, now, c.calendar);
        ASSERT_EQ(issued.has_value(), c.issued.has_value()) << c.paper;
        // Papers without an issue date would skip the comparison; dereferencing an empty optional
        // is undefined.
        if (issued)
            EXPECT_EQ(*issued, inZone(c.calendar, {*c.issued}).first()) << c.paper;
    }
}

TEST(TextDates, GivesTheSameAnswerOnManyThreadsAtOnce)
{
    // The first use builds the tables and patterns: let many threads race to it.
    const QString paper = u"Rechnungsdatum 05.03.2024\nFällig am 19. März 2024\n発行日 2024年3月1日, tomorrow"_s;
    // The 64 list entries only set the number of calls, their values are ignored. blockingMapped
    // waits for all of them, so the lambda may capture the local text by reference.
    const QList<QList<QDateTime>> together =
        QtConcurrent::blockingMapped(QList<int>(64, 0), [&](int) { return dates(paper, now, false, british); });
    // Has to come after the threads: called before them, it would build the tables itself and
    // leave nothing to race for.
    const QList<QDateTime> alone = dates(paper, now, false, british);
    // The dotted date is found by two readers, the German month word and the Japanese date by one
    // each, and "tomorrow" by none.
    EXPECT_EQ(alone, inZone(british, {{{2024, 3, 5}}, {{2024, 3, 5}}, {{2024, 3, 19}}, {{2024, 3, 1}}}));
    // Comparing with the single-threaded answer catches a thread that saw a half-built table and
    // missed a date.
    for (const QList<QDateTime> &answer : together)
        EXPECT_EQ(answer, alone);
}

TEST(TextDates, TablesHoldTheirWords)
{
    // The counts change with every word added or removed, so they have to be updated together with
    // the tables.
    EXPECT_EQ(birthWords().size(), 19);
    EXPECT_EQ(dueLabels().size(), 36);
    // The order of the labels has a meaning, since the first one in the table that a line holds
    // decides. The two ends are pinned here.
    EXPECT_EQ(dueLabels().first(), u"fällig am"_s);
    EXPECT_EQ(dueLabels().last(), u"batas pembayaran"_s);
}

TEST(TextDates, ThePapersOwnDateAsPrinted)
{
    // The locale is month first while the papers come from places that print the day first. A
    // correct "10 March" for 10-03-2018 thus has to come from the paper itself, here from its
    // currency.
    const LocalCalendar americanInKualaLumpur(u"Asia/Kuala_Lumpur"_s, u"en_US"_s);
    // The time of the file is the upper limit for the paper's own date. firstDate() is stricter
    // here than dates(): 1 January 2019 lies within the 400 days after this time, but is still not
    // given.
    const QDateTime fileTime(QDate(2018, 6, 1), QTime(12, 0), Qt::UTC);
    // A wrong day order would often land after the file: 12/02/2018 read month first is 2
    // December, and 05/09/2018 read day first is 5 September. The clipped "(9/06/17)" must lose to
    // the complete 19/06/17 further on.
    const struct
    {
        const char *paper;
        QString text;
        // The time counts too. 10:13 behind a four-digit year is kept, while "10/03/18 16:30" is
        // expected at noon.
        std::optional<Day> issued;
    } cases[] = {
        {"Malaysian receipt, day order from its currency, time kept",
         u"KEDAI MAKAN SDN BHD\nDate : 10-03-2018 10:13\nTotal (RM) 12.00"_s, Day{{2018, 3, 10}, QTime(10, 13)}},
        {"two-digit year and tax number", u"GST Reg No. 000123456\n10/03/18 16:30 Slip No. 90"_s, Day{{2018, 3, 10}}},
        {"month word and two-digit year", u"TAX INVOICE\nDate: 02-JAN-18\nTotal 5.00"_s, Day{{2018, 1, 2}}},
        {"Malay month", u"Tarikh: 18 Mac 2018\nJumlah RM 4.50"_s, Day{{2018, 3, 18}}},
        {"a later day on the paper proves the order", u"Order 05/04/2018\nPrinted 13/04/2018"_s, Day{{2018, 4, 5}}},
        // A delivery or expiry date after the file was made is not the paper's.
        {"delivery after the file", u"Delivery 20/07/2018\nInvoice date 02/05/2018 RM 9.00"_s, Day{{2018, 5, 2}}},
        {"only a later date", u"Best before 01/01/2019"_s, std::nullopt},
        // A date of birth is never the paper's, whichever reader finds it.
        {"date of birth first", u"Patient DOB 12 May 1980\nVisit 3 April 2018"_s, Day{{2018, 4, 3}}},
        {"nothing but a birth date", u"Date of birth: 12.05.1995"_s, std::nullopt},
        // Text recognition's misreadings of a printed date.
        {"letters for digits", u"Inv No :6KI30785499 Date:D2/O2/17 19346"_s, Day{{2017, 2, 2}}},
        {"a 6 for a 0 in the month", u"19/62/2018 16:45 5132 002"_s, Day{{2018, 2, 19}, QTime(16, 45)}},
        {"a 6 for a 0 in the year", u"VEOS 14 Date: 30/09/2617"_s, Day{{2017, 9, 30}}},
        {"a clipped day first", u"(9/06/17) [11237)\nRECEIPT NO. 90550288 19/06/17 11:43"_s, Day{{2017, 6, 19}}},
        {"a misread year after the file", u"14 Mar 2048 18:40\nTAX INVOICE RM 8.20"_s, std::nullopt},
        // The day order from the paper's place or language, before the user's.
        {"a British company's letter", u"Northgate Insurance plc\nNorwich NR1 3QT\n3QT, 12/02/2018\nDear Ms Miller,"_s,
         Day{{2018, 2, 12}}},
        {"a letter in French",
         u"Mairie de Saint-Malo\nSaint-Malo, 09/05/2018\nMadame, Monsieur,\nNous accusons réception de votre "
         u"demande d'inscription. La rentrée aura lieu au mois de septembre. Veuillez agréer nos salutations."_s,
         Day{{2018, 5, 9}}},
        {"an American letter stays month first",
         u"Acme Inc.\n05/09/2018\nDear Mr Miller,\nThank you for your letter of last week about the order."_s,
         Day{{2018, 5, 9}}},
    };
    for (const auto &c : cases) {
        // The file's time takes the place of the current time, so the answer for a paper doesn't
        // change with the day on which it is read.
        const std::optional<QDateTime> issued = firstDate(c.text, fileTime, americanInKualaLumpur);
        // A missing date is an expected answer here: a paper with only a later or a birth date
        // gives none rather than a doubtful one.
        ASSERT_EQ(issued.has_value(), c.issued.has_value()) << c.paper;
        if (issued)
            EXPECT_EQ(*issued, inZone(americanInKualaLumpur, {*c.issued}).first()) << c.paper;
    }
}

// Short dates as each language prints them are read as printed, whatever the user's own order; a paper that prints no
// date has none, not the day it is read.
TEST(TextDates, ShortDatesAsEachLanguagePrintsThem)
{
    const LocalCalendar german(u"Europe/Berlin"_s, u"de_DE"_s);
    const LocalCalendar french(u"Europe/Paris"_s, u"fr_FR"_s);
    // Later than every date printed below, so none of them is dropped for lying after the file,
    // and two-digit years such as 25 still fall before it.
    const QDateTime fileTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
    // The same digits have to follow the paper: 02/03/20 is 2 March on the British letter and 3
    // February on the American one. The Spanish, Dutch, Italian and Malay papers are all read with
    // the British calendar.
    const struct
    {
        const char *paper;
        QString text;
        const LocalCalendar &calendar;
        // Only a day, without a time: these cases are about the order of the numbers and the
        // century, so the hour is left unchecked.
        std::optional<QDate> issued;
    } cases[] = {
        {"German, dotted, two-digit year", u"Ihre Mobilfunkrechnung\nRechnungsdatum 02.03.20"_s, german,
         QDate(2020, 3, 2)},
        {"German payslip, day above 12", u"Entgeltabrechnung\nÜberweisung am 30.10.25"_s, german, QDate(2025, 10, 30)},
        {"German, four-digit year", u"Kiel, den 02.03.2020"_s, german, QDate(2020, 3, 2)},
        {"British, slashes, two-digit year", u"Northgate Insurance plc\nDate: 02/03/20"_s, british, QDate(2020, 3, 2)},
        {"American, slashes, two-digit year", u"Acme Inc.\nSpringfield, IL 62704\nDate: 02/03/20\nTotal $12.00"_s,
         american, QDate(2020, 2, 3)},
        {"French, slashes", u"Facture du 05/06/21\nTotal 12,00 €"_s, french, QDate(2021, 6, 5)},
        {"Spanish, dashes", u"Fecha: 05-06-21\nTotal 12,00 €"_s, british, QDate(2021, 6, 5)},
        {"Dutch, month word", u"Datum: 5 juni 2021"_s, british, QDate(2021, 6, 5)},
        {"Italian, dotted", u"Data 05.06.21\nTotale € 12,00"_s, british, QDate(2021, 6, 5)},
        {"Malay, month word, two-digit year", u"Tarikh: 5-Ogos-18\nJumlah RM 4.50"_s, british, QDate(2018, 8, 5)},
        // No date printed: years alone, clock times and counts are no day.
        {"notes", u"Ideas for the garden\nraised bed along the fence\nmove the rhubarb at 10:30"_s, german,
         std::nullopt},
        {"CV", u"Jane Miller\nCurriculum Vitae\n2021 – present Harrowgate Logistics\n2017 – 2021 Corvid Air"_s, british,
         std::nullopt},
    };
    for (const auto &c : cases) {
        // For the notes and the CV the file's time must not be used as a fallback: the result has
        // to be empty.
        const std::optional<QDateTime> issued = firstDate(c.text, fileTime, c.calendar);
        ASSERT_EQ(issued.has_value(), c.issued.has_value()) << c.paper;
        // The instant is turned back into a day in the calendar's own zone. Taking the day in UTC
        // could give a neighbouring one for times close to midnight.
        if (issued)
            EXPECT_EQ(c.calendar.dayOf(*issued), *c.issued) << c.paper;
    }
}
