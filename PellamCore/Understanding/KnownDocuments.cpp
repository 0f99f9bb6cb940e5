// Known layouts, tried in a fixed order: the first rule whose signs hold names the paper. Rules that need an
// expensive reader ask it only once their cheap signs hold.
#include "Understanding/KnownDocuments.h"

#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Understanding/KnownDocumentFields.h"
#include "Understanding/PaymentPhrases.h"
#include "Understanding/TextDates.h"

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace pellam::KnownDocuments {

namespace {

// Counted in graphemes, so the cut never splits a combined character. Signals and recognize() both
// cut with it, which keeps the amount and bill date within the stretch the rules judged.
constexpr qsizetype headCharacters = 3000;
// Headings are looked for only in this many lines, so a form merely mentioned further down does
// not pass for the paper itself.
constexpr qsizetype topLines = 5;

// A name as the title prints it and the signs that stand for it. The signs are compared with text
// from Classifier::plain, so they are written in lower case. Some rules try every sign, others
// only words.front(), so no row may have an empty list.
struct Row
{
    QString name;
    QStringList words;
};

// A year printed after its label, "2024 - 25" written "2024-25".
std::optional<QString> year(const QString &head, const QString &label, const QString &prefix)
{
    // The label goes into the pattern unescaped, so it must hold no regex characters. A span is
    // required: "Assessment Year: 2024 - 25" gives "AY 2024-25", while a lone "2024" gives
    // nothing.
    const auto found = match(u"(?i)"_s + label + u":?\\s*(\\d{4}\\s*-\\s*\\d{2,4})"_s, head);
    if (!found)
        return std::nullopt;
    return prefix + QString(*found).remove(u' ');
}

// What every rule reads of one paper, worked out once per call.
struct Signals
{
    // Must stay declared before lines and all: members are initialized in declaration order, and
    // both are computed from it.
    QString head;
    QStringList lines;
    // The head together with the file name, so a sign tested with inAll() may come from the name
    // alone. matches() and after() read only the head.
    QString all;
    QString top;
    // Only the first two lines, for signs as short as an app's name, which could turn up by chance
    // lower down.
    QString top2;
    QString topText;
    // For each top line, its words made of ASCII characters alone. Dropping the others lets an
    // English heading lead its line even when a translation is printed before it.
    QList<QStringList> topWords;
    std::optional<QString> ay;
    std::optional<QString> fy;
    QDateTime now;
    // A reference, not a copy: a Signals must not outlive the calendar it was given. recognized()
    // keeps its Signals in a local variable for the length of one call.
    const LocalCalendar &calendar;

    Signals(const QString &text, const QString &name, const QDateTime &moment, const LocalCalendar &localCalendar)
        : head(leadingGraphemes(text, headCharacters)), lines(Classifier::lines(head)),
          all(Classifier::plain(head + u' ' + name)), now(moment), calendar(localCalendar)
    {
        // mid() gives what there is when the text has fewer lines, so a short or empty text needs
        // no special case here.
        const QStringList first = lines.mid(0, topLines);
        top = Classifier::plain(first.join(u' '));
        top2 = Classifier::plain(first.mid(0, 2).join(u' '));
        topText = first.join(u'\n');
        for (const QString &line : first) {
            QStringList ascii;
            for (const QString &word : Classifier::plain(line).split(u' ', Qt::SkipEmptyParts))
                if (std::ranges::all_of(word, [](QChar c) { return c.unicode() < 0x80; }))
                    ascii.append(word);
            topWords.append(ascii);
        }
        ay = year(head, u"assessment year"_s, u"AY "_s);
        fy = year(head, u"financial year"_s, u"FY "_s);
    }

    // Some top line begins with the phrase's words, from its first word or from its second.
    bool leads(const QString &phrase) const
    {
        // Whole words are compared, so "form 16" does not match a line beginning "form 16a". "Your
        // form 16 part a" matches from its second word. A line shorter than the phrase yields a
        // shorter list and never matches.
        const QStringList wanted = phrase.split(u' ');
        return std::ranges::any_of(topWords, [&](const QStringList &line) {
            return line.mid(0, wanted.size()) == wanted || line.mid(1, wanted.size()) == wanted;
        });
    }
    bool leadsAny(std::initializer_list<QString> phrases) const
    {
        return std::ranges::any_of(phrases, [this](const QString &phrase) { return leads(phrase); });
    }
    bool inAll(const QString &phrase) const { return Classifier::has(phrase, all); }
    // The pattern runs on the unchanged head, so case counts unless the pattern itself begins with
    // (?i).
    bool matches(const QString &pattern) const { return match(pattern, head).has_value(); }
    std::optional<QString> after(const QStringList &labels) const { return value(head, labels); }
    // The financial year wins when both are printed; with neither, join() drops the part from the
    // title.
    std::optional<QString> fyOrAy() const { return fy ? fy : ay; }
};

// Amount and date start out absent: certificate() sets its own date, and recognize() fills both in
// for invoices and receipts.
Known known(FileCategory category, const QString &title, bool undated = false)
{
    return Known{category, title, undated, std::nullopt, std::nullopt};
}

// An absent label stays absent rather than becoming an empty company, and join() then leaves the
// title at the form's name alone.
std::optional<QString> employer(const Signals &s, const QStringList &labels)
{
    const std::optional<QString> printed = s.after(labels);
    return printed ? std::optional(company(*printed)) : std::nullopt;
}

std::optional<Known> tdsCertificate(const Signals &s)
{
    // The heading is accepted with and without "no", because leads() allows no gap between the
    // words of a phrase.
    if (!s.leadsAny({u"form no 16a"_s, u"form 16a"_s}))
        return std::nullopt;
    const QStringList deductor = {u"name and address of the deductor"_s, u"deductor"_s};
    return known(FileCategory::taxDocument, join({u"Form 16A TDS certificate"_s, employer(s, deductor), s.fyOrAy()}));
}

std::optional<Known> salaryCertificate(const Signals &s)
{
    if (!s.leadsAny({u"form no 16"_s, u"form 16"_s}))
        return std::nullopt;
    const QStringList labels = {u"name and address of the employer"_s, u"name of the employer"_s, u"name of employer"_s,
                                u"employer"_s};
    // Only the assessment year is used here, without falling back on the financial year as
    // tdsCertificate() does.
    return known(FileCategory::taxDocument, join({u"Form 16"_s, employer(s, labels), s.ay}));
}

std::optional<Known> annualStatement(const Signals &s)
{
    if (!s.leadsAny({u"form 26as"_s, u"annual tax statement"_s}))
        return std::nullopt;
    return known(FileCategory::taxDocument, join({u"Form 26AS"_s, s.fyOrAy()}));
}

std::optional<Known> returnAcknowledgement(const Signals &s)
{
    if (!s.leadsAny({u"income tax return acknowledgement"_s, u"itr v"_s}))
        return std::nullopt;
    return known(FileCategory::taxDocument, join({u"ITR acknowledgement"_s, s.ay}));
}

std::optional<Known> taxChallan(const Signals &s)
{
    if (!s.leadsAny({u"challan no itns 280"_s, u"challan 280"_s, u"itns 280"_s}))
        return std::nullopt;
    // The words may stand anywhere in the head or in the file name. Without them the title is just
    // "Challan 280" and the year.
    const std::optional<QString> advance = s.inAll(u"advance tax"_s) ? std::optional(u"advance tax"_s) : std::nullopt;
    return known(FileCategory::taxDocument, join({u"Challan 280"_s, advance, s.ay}));
}

std::optional<Known> donationCertificate(const Signals &s)
{
    // The full phrase is enough by itself. A bare "80g" also needs certifying words and no
    // "receipt" in the top lines, so that a donation receipt quoting the section is not titled as
    // the certificate.
    const bool holds =
        s.inAll(u"certificate under section 80g"_s) ||
        (s.inAll(u"80g"_s) && (s.inAll(u"this is to certify"_s) || Classifier::has(u"certificate"_s, s.top)) &&
         !Classifier::has(u"receipt"_s, s.top));
    if (!holds)
        return std::nullopt;
    return known(FileCategory::taxDocument, u"80G donation certificate"_s);
}

std::optional<Known> gstReturn(const Signals &s)
{
    // topText keeps its line breaks so that (?m)^ can anchor at each top line; a return mentioned
    // in mid-sentence does not count. "Form GSTR - 3b" is captured as "GSTR - 3b" and becomes
    // "GSTR-3B" once upper-cased and stripped of spaces.
    std::optional<QString> form = match(u"(?im)^\\s*(?:form\\s+)?(GSTR\\s*-?\\s*\\d[A-Z]?)\\b"_s, s.topText);
    if (!form)
        return std::nullopt;
    return known(FileCategory::taxDocument,
                 join({form->toUpper().remove(u' '), match(u"(?i)month\\s*:?\\s*([A-Za-z]+)"_s, s.head)}));
}

std::optional<Known> gstRegistration(const Signals &s)
{
    // "gst reg 06" is specific enough alone, whereas "registration certificate" heads many kinds
    // of paper and needs a GST sign as well.
    if (!s.leads(u"gst reg 06"_s) && !(s.leads(u"registration certificate"_s) && isGST(s.all)))
        return std::nullopt;
    return known(FileCategory::taxDocument, u"GST registration certificate"_s);
}

std::optional<Known> gstNotice(const Signals &s)
{
    // Either test alone is too broad: many bills mention GST, and many papers are headed "notice".
    if (!isGST(s.all) || !(s.leads(u"notice"_s) || s.inAll(u"show cause notice"_s)))
        return std::nullopt;
    // The pattern ignores case, so the reference is upper-cased afterwards: "gst asmt-10" gives
    // the title "GST notice GST ASMT-10". Without a reference the title is "GST notice".
    std::optional<QString> reference = match(u"(?i)\\b(GST\\s+[A-Z]{3,5}-\\d{1,2})\\b"_s, s.head);
    if (reference)
        *reference = reference->toUpper();
    return known(FileCategory::taxDocument, join({u"GST notice"_s, reference}));
}

std::optional<Known> panCard(const Signals &s)
{
    if (!s.leadsAny({u"permanent account number card"_s, u"e pan"_s, u"e permanent account number"_s}))
        return std::nullopt;
    // OCR reads a 0 as O now and then; three real digits among the four still make a PAN.
    const std::optional<QString> number = match(u"\\b([A-Z]{5}[0-9O]{4}[A-Z])\\b"_s, s.head);
    // mid(5, 4) is the digit group after the five letters. "12O4" has three real digits and
    // passes; "1OO4" has two and is refused. The number serves only as a sign and never enters the
    // title.
    if (!number || std::ranges::count_if(number->mid(5, 4), [](QChar c) { return c.isDigit(); }) < 3)
        return std::nullopt;
    return known(FileCategory::idDocument, join({u"PAN card"_s, person(s.after({u"name"_s}))}), true);
}

std::optional<Known> panCardBack(const Signals &s)
{
    // Both signs are required: the unit's name and the wording about a lost card. No holder is
    // read, so the title is fixed.
    if (!s.inAll(u"pan services unit"_s) || !(s.inAll(u"card is lost"_s) || s.inAll(u"lost card is found"_s)))
        return std::nullopt;
    return known(FileCategory::idDocument, u"PAN card (back)"_s, true);
}

std::optional<Known> aadhaar(const Signals &s)
{
    // The authority's name leading a top line settles it. Otherwise a number in three groups of
    // four digits is needed, with "aadhaar" leading a top line, or standing anywhere while the top
    // lines name the authority or the government. A form that only quotes such a number further
    // down therefore does not qualify.
    const bool holds =
        s.leads(u"unique identification authority of india"_s) ||
        (s.matches(u"\\b(\\d{4}\\s\\d{4}\\s\\d{4})\\b"_s) &&
         (s.leads(u"aadhaar"_s) || (s.inAll(u"aadhaar"_s) && (Classifier::has(u"unique identification"_s, s.top) ||
                                                              Classifier::has(u"government of india"_s, s.top)))));
    if (!holds)
        return std::nullopt;
    // An enrolment number tells the letter from the card; both are named without a date.
    return known(FileCategory::idDocument, s.inAll(u"enrolment no"_s) ? u"Aadhaar letter"_s : u"Aadhaar card"_s, true);
}

std::optional<Known> voterCard(const Signals &s)
{
    if (!s.leads(u"election commission of india"_s) || !(s.inAll(u"epic no"_s) || s.inAll(u"elector"_s)))
        return std::nullopt;
    // The slip is the one identity paper here that is not marked undated; the voter card is.
    const bool slip = s.inAll(u"voter information slip"_s);
    const QStringList labels = {u"elector s name"_s, u"elector's name"_s, u"name"_s};
    return known(FileCategory::idDocument,
                 join({slip ? u"Voter information slip"_s : u"Voter ID card"_s, person(s.after(labels))}), !slip);
}

std::optional<Known> drivingLicence(const Signals &s)
{
    // The heading needs a second sign: one of the two abbreviations, or a licence number of two
    // letters, two digits, an optional space and eleven digits.
    if (!s.leadsAny({u"driving licence"_s, u"driving license"_s}) ||
        !(s.inAll(u"rto"_s) || s.inAll(u"cov"_s) || s.matches(u"\\b([A-Z]{2}\\d{2}\\s?\\d{11})\\b"_s)))
        return std::nullopt;
    return known(FileCategory::idDocument, join({u"Driving licence"_s, person(s.after({u"name"_s}))}), true);
}

std::optional<Known> passport(const Signals &s)
{
    // All three signs must hold, since each alone also occurs on other papers. The two phrases may
    // lead different top lines, and the number is a capital letter followed by seven digits.
    if (!s.leads(u"passport"_s) || !s.leads(u"republic of india"_s) || !s.matches(u"\\b([A-Z]\\d{7})\\b"_s))
        return std::nullopt;
    // Given names come before the surname: "RAHUL" and "KUMAR" make "Rahul Kumar". With neither
    // field join() gives an empty string, which is turned into an absent value before person()
    // sees it. A name that person() refuses leaves plain "Passport".
    const QString name =
        join({s.after({u"given name s"_s, u"given name(s)"_s, u"given names"_s}), s.after({u"surname"_s})});
    return known(FileCategory::idDocument,
                 join({u"Passport"_s, person(name.isEmpty() ? std::nullopt : std::optional(name))}), true);
}

// A labelled date comes first, issue dates ahead of the date of leaving. Without one, the latest
// date in the head is taken, so that an earlier one, such as a date of birth, does not win.
std::optional<QDateTime> certificateDate(const Signals &s)
{
    const QStringList labels = {u"date of issue"_s,   u"issue date"_s, u"issued on"_s,
                                u"date of leaving"_s, u"dated"_s,      u"date"_s};
    if (auto labelled = labelledDate(s.head, labels, s.now, s.calendar))
        return labelled;
    const QList<QDateTime> dates = TextClues::dates(s.head, s.now, false, s.calendar);
    // This check must come before max_element: on an empty list that returns the end iterator,
    // which must not be dereferenced.
    if (dates.isEmpty())
        return std::nullopt;
    return *std::ranges::max_element(dates);
}

std::optional<Known> certificate(const Signals &s)
{
    static const std::array<std::pair<QString, QString>, 13> rows = {{
        {u"bonafide certificate"_s, u"Bonafide certificate"_s},
        {u"leaving certificate"_s, u"Leaving certificate"_s},
        {u"school leaving certificate"_s, u"School leaving certificate"_s},
        {u"transfer certificate"_s, u"Transfer certificate"_s},
        {u"certificate of internship"_s, u"Internship certificate"_s},
        {u"internship certificate"_s, u"Internship certificate"_s},
        {u"experience certificate"_s, u"Experience certificate"_s},
        {u"experience letter"_s, u"Experience letter"_s},
        {u"relieving letter"_s, u"Relieving letter"_s},
        {u"character certificate"_s, u"Character certificate"_s},
        {u"certificate of completion"_s, u"Completion certificate"_s},
        {u"completion certificate"_s, u"Completion certificate"_s},
        {u"certificate of participation"_s, u"Participation certificate"_s},
    }};
    const auto row = std::ranges::find_if(rows, [&s](const auto &entry) { return s.leads(entry.first); });
    if (row == rows.end())
        return std::nullopt;
    // Takes two or three capitalized words after "certify that" and skips a form of address:
    // "certify that Mr. Rahul Kumar" gives "Rahul Kumar". Letter case counts, so a name printed in
    // capitals does not match and is left to the labelled fields, where person() sets its case.
    std::optional<QString> holder = match(u"[Cc]ertify that\\s+(?:(?:Mr|Ms|Mrs|Miss|Shri|Smt)\\.?\\s+)?"
                                          "([A-Z][a-z]+(?:\\s+[A-Z][a-z]+){1,2})"_s,
                                          s.head);
    if (!holder)
        holder = person(s.after({u"name of the pupil"_s, u"name of the student"_s, u"name"_s}));
    Known result = known(FileCategory::document, join({row->second, holder}));
    // Set here because recognize() reads dates only for invoices and receipts, and this paper is a
    // plain document. Callers of recognized() get the date too.
    result.date = certificateDate(s);
    return result;
}

std::optional<Known> appReceipt(const Signals &s)
{
    // The second part completes the title, as in "Ola ride receipt" or "Swiggy order"; the
    // category is receipt for every row.
    static const QList<std::pair<Row, QString>> apps = {
        {{u"Ola"_s, {u"ola"_s}}, u"ride receipt"_s},       {{u"Uber"_s, {u"uber"_s}}, u"trip receipt"_s},
        {{u"Rapido"_s, {u"rapido"_s}}, u"ride receipt"_s}, {{u"Swiggy"_s, {u"swiggy"_s}}, u"order"_s},
        {{u"Zomato"_s, {u"zomato"_s}}, u"order"_s},        {{u"Zepto"_s, {u"zepto"_s}}, u"order"_s},
        {{u"BigBasket"_s, {u"bigbasket"_s}}, u"order"_s},  {{u"Blinkit"_s, {u"blinkit"_s}}, u"order"_s},
        {{u"Dunzo"_s, {u"dunzo"_s}}, u"order"_s},
    };
    const bool paid = isPaid(s.all);
    // An app's name alone proves nothing: the paper must also say it was paid or speak of a total,
    // a fare or an amount.
    if (!paid && !s.inAll(u"total"_s) && !s.inAll(u"fare"_s) && !s.inAll(u"amount"_s))
        return std::nullopt;
    for (const auto &[app, kind] : apps)
        if (std::ranges::any_of(app.words, [&s](const QString &word) { return Classifier::has(word, s.top2); })) {
            // Asking for payment without saying it was paid: an unpaid bill from the app, not a receipt.
            if (isDue(s.all) && !paid)
                return std::nullopt;
            return known(FileCategory::receipt, app.name + u' ' + kind);
        }
    return std::nullopt;
}

std::optional<Known> trainTicket(const Signals &s)
{
    // The heading alone could belong to another paper of the same service, so a PNR or a train
    // must be mentioned too.
    if (!s.leadsAny({u"irctc"_s, u"electronic reservation slip"_s}) || !(s.inAll(u"pnr"_s) || s.inAll(u"train"_s)))
        return std::nullopt;
    return known(FileCategory::ticket, join({u"IRCTC train ticket"_s, trainName(s.head), trainRoute(s.head)}));
}

std::optional<Known> busTicket(const Signals &s)
{
    if (!Classifier::has(u"redbus"_s, s.top))
        return std::nullopt;
    // route() is asked only when some line consists wholly of letters and spaces around "to"; a
    // line with digits or punctuation does not count. The title is "redBus ticket" when no route
    // is found.
    const bool routed = s.matches(u"(?im)^\\s*([A-Za-z ]+?)\\s+to\\s+([A-Za-z ]+)\\s*$"_s);
    return known(FileCategory::ticket, join({u"redBus ticket"_s, routed ? route(s.head) : std::nullopt}));
}

std::optional<Known> boardingPass(const Signals &s)
{
    // "Air India Express" before "Air India", whose word it holds.
    static const QList<Row> airlines = {
        {u"IndiGo"_s, {u"indigo"_s}},       {u"Air India Express"_s, {u"air india express"_s}},
        {u"Air India"_s, {u"air india"_s}}, {u"Vistara"_s, {u"vistara"_s}},
        {u"Akasa Air"_s, {u"akasa"_s}},     {u"SpiceJet"_s, {u"spicejet"_s}},
    };
    if (!s.inAll(u"boarding pass"_s))
        return std::nullopt;
    const auto airline =
        std::ranges::find_if(airlines, [&s](const Row &row) { return Classifier::has(row.words.front(), s.top); });
    // A boarding pass of an airline outside the table is not recognized, since the title is built
    // from the table's name.
    if (airline == airlines.end())
        return std::nullopt;
    return known(FileCategory::ticket, join({airline->name + u" boarding pass"_s, airportRoute(s.head)}));
}

std::optional<Known> electricityBill(const Signals &s)
{
    static const QList<Row> boards = {
        {u"MSEDCL"_s, {u"msedcl"_s, u"maharashtra state electricity"_s}},
        {u"Tata Power"_s, {u"tata power"_s}},
        {u"Adani Electricity"_s, {u"adani electricity"_s}},
        {u"BESCOM"_s, {u"bescom"_s}},
        {u"BSES"_s, {u"bses"_s}},
        {u"TNEB"_s, {u"tneb"_s, u"tangedco"_s}},
    };
    // Any sign of a row may lead a top line, so a bill headed with the board's full name gets the
    // same short title as one headed with its abbreviation.
    const auto board = std::ranges::find_if(boards, [&s](const Row &row) {
        return std::ranges::any_of(row.words, [&s](const QString &word) { return s.leads(word); });
    });
    if (board == boards.end() || !(s.inAll(u"electricity"_s) || s.inAll(u"units"_s)))
        return std::nullopt;
    // Only three letters are captured, so full and short month names read alike: "for the month of
    // MARCH" gives "MAR", then "Mar".
    std::optional<QString> month = match(u"(?i)for the month of\\s+([A-Z]{3})"_s, s.head);
    if (month)
        *month = capitalized(*month);
    return known(FileCategory::invoice, join({board->name + u" electricity bill"_s, month}));
}

std::optional<Known> phoneBill(const Signals &s)
{
    static const QList<Row> operators = {
        {u"Airtel"_s, {u"airtel"_s}},
        {u"Jio"_s, {u"jio"_s}},
        {u"Vodafone Idea"_s, {u"vodafone idea"_s}},
        {u"BSNL"_s, {u"bsnl"_s}},
    };
    const auto found = std::ranges::find_if(operators, [&s](const Row &row) { return s.leads(row.words.front()); });
    // The operator's name must be joined by "postpaid" or "bill", which may also come from the
    // file name. The end() test stands before any use of the row.
    if (found == operators.end() || !(s.inAll(u"postpaid"_s) || s.inAll(u"bill"_s)))
        return std::nullopt;
    // Broadband is the only special case: every other bill of these operators is titled as
    // postpaid.
    return known(FileCategory::invoice,
                 found->name + (s.inAll(u"broadband"_s) ? u" broadband bill"_s : u" postpaid bill"_s));
}

using Rule = std::optional<Known> (*)(const Signals &);

// The order decides between layouts whose signs overlap (Form 16A before Form 16).
constexpr std::array<Rule, 22> rules = {
    tdsCertificate,  salaryCertificate,
    annualStatement, returnAcknowledgement,
    taxChallan,      donationCertificate,
    gstReturn,       gstRegistration,
    gstNotice,       panCard,
    panCardBack,     aadhaar,
    voterCard,       drivingLicence,
    passport,        certificate,
    appReceipt,      trainTicket,
    busTicket,       boardingPass,
    electricityBill, phoneBill,
};

} // namespace

// Builds the shared signals once, then asks the rules in turn and stops at the first result. A
// rule that declines only passes the paper on. Amounts are still absent here, and only
// certificates carry a date.
std::optional<Known> recognized(const QString &text, const QString &name, const QDateTime &now,
                                const LocalCalendar &calendar)
{
    const Signals signs(text, name, now, calendar);
    for (const Rule rule : rules)
        if (auto found = rule(signs))
            return found;
    return std::nullopt;
}

std::optional<Known> recognize(const QString &text, const QString &name, const QDateTime &now,
                               const LocalCalendar &calendar)
{
    std::optional<Known> found = recognized(text, name, now, calendar);
    // Other categories pass through unchanged, so a certificate keeps the date its rule set.
    if (found && (found->category == FileCategory::invoice || found->category == FileCategory::receipt)) {
        // Cut again because the Signals holding the first copy ended with recognized().
        const QString head = leadingGraphemes(text, headCharacters);
        found->amount = sum(head);
        // Replaces the date even when no label is found; nothing is lost, as no rule giving an
        // invoice or receipt sets one. Labels are tried in this order, so a bill date wins over a
        // date of issue.
        found->date = labelledDate(head, {u"bill date"_s, u"invoice date"_s, u"date of issue"_s}, now, calendar);
    }
    return found;
}

} // namespace pellam::KnownDocuments
