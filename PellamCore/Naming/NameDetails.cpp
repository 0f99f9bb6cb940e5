// Completes a chosen title with the one detail that tells a file apart from others of its kind.
#include "Naming/NameDetails.h"

#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Understanding/KnownDocumentFields.h"

#include <algorithm>
#include <functional>

namespace pellam::NameDetails {

using namespace Qt::Literals::StringLiterals;

namespace {

// Adds to a title one detail found in the file's own text, such as a route, a person, a payee or
// the parties of a contract. The way in is completed, which makes the plain form of the title
// once, tests for a picture of an article, and then hands over to one function chosen by the
// category. Those functions search the content and return the title unchanged when they find
// nothing fitting or the title already says it. For documents, plainKind, logName and addressee
// supply the kind or the recipient. The only shared state is constant: expressions and word sets
// built on first use.
QStringList wordsOf(const QString &text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}

bool isSpaceOrTab(QChar character)
{
    return character == u' ' || character == u'\t';
}

// Works on code points, not UTF-16 units, so a character made of a surrogate pair is tested whole
// and never cut in half. When every point is dropped, the two ends meet and the result is empty.
QString trimmedOf(const QString &text, const std::function<bool(char32_t)> &drop)
{
    const QList<uint> points = text.toUcs4();
    qsizetype first = 0;
    qsizetype last = points.size();
    while (first < last && drop(points[first]))
        ++first;
    while (last > first && drop(points[last - 1]))
        --last;
    const QList<uint> kept = points.sliced(first, last - first);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), kept.size());
}

// Narrower than trimmed(): line breaks, no-break spaces and other white space stay.
QString trimmedOfSpacesAndTabs(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isSpaceOrTab(text.at(first)))
        ++first;
    while (last > first && isSpaceOrTab(text.at(last - 1)))
        --last;
    return text.sliced(first, last - first);
}

QString trimmedOfPunctuation(const QString &text)
{
    return trimmedOf(text, [](char32_t point) { return QChar::isPunct(point); });
}

QString trimmedOfSpaceAndPunctuation(const QString &text)
{
    return trimmedOf(text, [](char32_t point) { return QChar::isSpace(point) || QChar::isPunct(point); });
}

// Wider than the digits 0 to 9: fractions such as "½" and Roman numeral characters count as
// numbers too.
bool holdsNumber(const QString &text)
{
    const QList<uint> points = text.toUcs4();
    return std::any_of(points.begin(), points.end(), [](uint point) { return QChar::isNumber(char32_t(point)); });
}

char32_t firstPoint(const QString &text)
{
    return text.isEmpty() ? 0 : char32_t(text.toUcs4().constFirst());
}

// A text that starts with a digit, a sign or a letter of a script without case is neither upper
// nor lower, so both this and beginsLower are false for it.
bool beginsUpper(const QString &text)
{
    return !text.isEmpty() && QChar::isUpper(firstPoint(text));
}

bool beginsLower(const QString &text)
{
    return !text.isEmpty() && QChar::isLower(firstPoint(text));
}

// The first code point replaced by `changed`, the rest kept.
QString withFirst(const QString &text, char32_t (*changed)(char32_t))
{
    if (text.isEmpty())
        return text;
    const char32_t point = firstPoint(text);
    // A code point above U+FFFF takes two units; skipping only one would leave half of the old
    // character behind the new one.
    const qsizetype width = QChar::requiresSurrogates(point) ? 2 : 1;
    const char32_t replaced = changed(point);
    return QString::fromUcs4(&replaced, 1) + text.sliced(width);
}

// A phrase is mentioned when one of its plain words of two characters or more stands in the plain title.
bool mentioned(const QString &phrase, const QString &plainTitle)
{
    const QStringList words = wordsOf(Classifier::plain(phrase));
    return std::any_of(words.begin(), words.end(), [&](const QString &word) {
        // The length floor keeps a lone initial, such as the J in "J Doe", from counting as a
        // mention.
        return graphemeCount(word) >= 2 && Classifier::has(word, plainTitle);
    });
}

bool hasAny(const QString &plainText, std::initializer_list<QString> phrases)
{
    return std::any_of(phrases.begin(), phrases.end(),
                       [&](const QString &phrase) { return Classifier::has(phrase, plainText); });
}

QStringList trimmedLines(const QString &text, qsizetype mostLines = -1)
{
    QStringList lines = Classifier::lines(text, mostLines);
    // Lines that become empty stay in the list; plainKind removes them itself.
    for (QString &line : lines)
        line = trimmedOfSpacesAndTabs(line);
    return lines;
}

// The whole text matched by the expression, or nothing.
std::optional<Regex::Match> wholeMatch(const Regex &expression, const QString &text)
{
    const auto match = expression.firstMatch(text);
    // The expression may match only part of the text, and "$" can also match before a final line
    // break, so both the start and the length are compared.
    if (!match || match->ranges.constFirst().start != 0 || match->ranges.constFirst().length != text.size())
        return std::nullopt;
    return match;
}

// Step 0: a picture of an article whose text prints the title and a reading time.
bool isArticlePicture(const QString &title, const QString &plainTitle, const FileFacts &facts,
                      const FileContent &content)
{
    static const Regex readingTime(u"(?i)\\bmin read\\b"_s);
    static const Regex saysArticle(u"(?i)\\b(article|post|blog|story|news)\\b"_s);
    // The type may be absent, so it is tested before it is read.
    if (!facts.type || !facts.type->conforms(ContentType::image()))
        return false;
    if (!readingTime.contains(content.text) || saysArticle.contains(title))
        return false;
    const QString printed = plainTitle.trimmed();
    // An empty plain title is ruled out first, as it would say nothing about what the picture
    // prints.
    return !printed.isEmpty() && Classifier::has(printed, Classifier::plain(content.text));
}

struct Route
{
    QString origin;
    QString destination;
};

// "DEL" is a code, being three characters that upper-casing leaves alone; "Goa" is not, since it
// would become "GOA".
bool isCode(const QString &end)
{
    return graphemeCount(end) <= 3 && end == end.toUpper();
}

QString ticketDetail(const QString &title, const QString &plainTitle, const FileContent &content)
{
    // Each end is one to three capitalised words of at least two characters: "Mumbai to New Delhi"
    // gives "Mumbai" and "New Delhi". The whole line must be the route, so a sentence that merely
    // contains "to" does not count.
    static const Regex routeLine(u"^(?:(\\p{Lu}[\\p{L}.'’-]+(?:[ ]\\p{Lu}[\\p{L}.'’-]+){0,2})\\s+(?:to|→|–|—)\\s+"
                                 "(\\p{Lu}[\\p{L}.'’-]+(?:[ ]\\p{Lu}[\\p{L}.'’-]+){0,2}))$"_s);
    static const Regex vehicle(u"^(?:Train|Bus|Flight|Ferry|Coach|Route)\\s+"_s);
    QList<Route> routes;
    for (const QString &line : trimmedLines(content.text, 15)) {
        const auto match = wholeMatch(routeLine, line);
        if (!match)
            continue;
        // The first group also takes in a leading vehicle word: "Train Mumbai to Pune" captures
        // "Train Mumbai", which is cut to "Mumbai" here, before the origin is looked up in
        // notPlaces.
        Route route{vehicle.replacing(match->captured(line, 1), QString()), match->captured(line, 2)};
        // Drops headings shaped like routes, such as "Welcome to Goa".
        if (!notPlaces().contains(route.origin.toLower()))
            routes.append(route);
    }
    if (routes.isEmpty())
        return title;
    // A route with names at both ends is preferred to one with codes: after "DEL to BOM", a later
    // "Delhi to Mumbai" wins. When each route has a code in it, the first one is taken.
    const auto named = std::find_if(routes.begin(), routes.end(), [](const Route &route) {
        return !isCode(route.origin) && !isCode(route.destination);
    });
    const Route chosen = named != routes.end() ? *named : routes.constFirst();
    // One end already in the title is enough to leave it alone, as adding the route would repeat
    // that place.
    if (mentioned(chosen.origin, plainTitle) || mentioned(chosen.destination, plainTitle))
        return title;
    return title + u' ' + chosen.origin + u" to "_s + chosen.destination;
}

QString resumeDetail(const QString &title, const QString &plainTitle, const FileContent &content,
                     const QSet<QString> &vagueWords)
{
    static const Regex heading(u"\\b(curriculum|vitae|resume|résumé|cv|biodata|profile|portfolio)\\b"_s);
    const QStringList lines = Classifier::lines(content.text, 1);
    if (lines.isEmpty())
        return title;
    // Only the first line is tried as the person's name.
    const auto person = KnownDocuments::person(lines.constFirst().trimmed());
    // The heading test refuses a first line such as "Curriculum Vitae" if it was taken for a
    // person.
    if (!person || mentioned(*person, plainTitle) || heading.contains(Classifier::plain(*person)))
        return title;
    const QStringList words = wordsOf(plainTitle);
    // Looks for a title word that is neither a name for a CV nor vague. "Resume" has none, so the
    // title is replaced by "Jane Doe CV"; "Marketing resume" becomes "Jane Doe Marketing resume",
    // provided "marketing" is not among the vague words.
    const bool saysMore = std::any_of(words.begin(), words.end(), [&](const QString &word) {
        return word != u"cv"_s && word != u"resume"_s && word != u"résumé"_s && !vagueWords.contains(word);
    });
    return saysMore ? *person + u' ' + title : *person + u" CV"_s;
}

// One to three words, each beginning with a capital: a heading the addressee would not read well in front of.
bool isShortProperHeading(const QString &title)
{
    const QStringList words = wordsOf(title);
    // The empty test is needed because all_of is true for an empty list.
    return !words.isEmpty() && words.size() <= 3 && std::all_of(words.begin(), words.end(), beginsUpper);
}

// Nothing when no line is a prescription mark ("Rx"); else whether the title still lacks the word for it. Only the
// first mark counts.
std::optional<bool> prescriptionNeeded(const QString &text, const QString &plainTitle)
{
    for (const QString &line : Classifier::lines(text)) {
        const QString mark = line.trimmed().toLower();
        // The whole line must be the mark, so "rx" inside a sentence does not make a prescription.
        if (mark == u"rx"_s || mark == u"rx:"_s || mark == u"℞"_s)
            return !Classifier::has(u"prescription"_s, plainTitle) && !Classifier::has(u"rx"_s, plainTitle);
    }
    return std::nullopt;
}

// The tests run in a fixed order and the first that fits decides. The early ones append a word, a
// plain kind replaces the title altogether, and an addressee goes in front of it.
QString documentDetail(const QString &title, const QString &plainTitle, const FileContent &content)
{
    // The recipe, newsletter and invitation tests see only this opening part; the prescription and
    // plain kind tests are given the full content.
    const QString head = Classifier::plain(content.text, 3000);
    // "Ingredients" alone is not enough, as other texts list them too; a word for the preparation
    // must also appear.
    if (Classifier::has(u"ingredients"_s, head) &&
        hasAny(head, {u"method"_s, u"instructions"_s, u"directions"_s, u"steps"_s}) &&
        !Classifier::has(u"recipe"_s, plainTitle))
        return title + u" recipe"_s;
    if (Classifier::has(u"unsubscribe"_s, head) &&
        !hasAny(plainTitle, {u"newsletter"_s, u"digest"_s, u"bulletin"_s, u"issue"_s, u"roundup"_s}))
        return title + u" newsletter"_s;
    // Both no mark at all and a title that already says it come out as false here, and the later
    // tests go on.
    if (prescriptionNeeded(content.text, plainTitle).value_or(false))
        return title + u" prescription"_s;
    // These phrases are in the plain form of the text, without the apostrophe, because they are
    // compared with plain text.
    if (hasAny(head,
               {u"you re invited"_s, u"you are invited"_s, u"rsvp"_s, u"request the pleasure"_s, u"save the date"_s}) &&
        !hasAny(plainTitle, {u"invitation"_s, u"invite"_s, u"invited"_s}))
        return title + u" invitation"_s;
    // The short word kind->kind is looked for in the title, but the longer kind->name is what
    // replaces it.
    if (const auto kind = plainKind(content); kind && !Classifier::has(kind->kind, plainTitle))
        return kind->name;
    // With the addressee "Springfield Bank", "Request for leave" becomes "Springfield Bank request
    // for leave", while the heading "Leave Application" stays as it is.
    if (const auto name = addressee(content); name && !mentioned(*name, plainTitle) && !isShortProperHeading(title))
        return *name + u' ' + lowerFirst(title);
    return title;
}

QString paymentDetail(const QString &title, const QString &plainTitle, const FileFacts &facts,
                      const FileContent &content)
{
    static const Regex paymentWords(u"(?i)\\b(payment|upi|transaction|paid|transfer|money)\\b"_s);
    // Case is ignored only for the verb, so the payee must begin with a real capital. "Paid ₹500
    // to City Water Board" skips the amount and captures "City Water Board". Words of the payee
    // are joined by plain spaces, so the capture does not run on into the next line.
    static const Regex payeeLine(u"(?i:sent|paid|transferred)(?:[ ]+\\S*?\\d[\\d,.]*)?\\s+to\\s+"
                                 "(\\p{Lu}[\\p{L}.'’-]*(?:[ ](?:&[ ])?\\p{Lu}[\\p{L}.'’-]*){0,3})"_s);
    static const Regex rawPayment(u"(?i)^(paid|sent|transferred|to)\\b|\\bupi\\b|\\bref\\b|\\d{6,}"_s);
    // Applies to pictures only, and not to those marked as paper; an absent mark counts as not
    // paper.
    if (!facts.type || !facts.type->conforms(ContentType::image()) || content.paper.value_or(false) ||
        !paymentWords.contains(content.text))
        return title;
    const auto match = payeeLine.firstMatch(content.text);
    if (!match)
        return title;
    // The expression allows full stops inside a payee, so one that ends the sentence is captured
    // as well and has to come off.
    const QString payee = trimmedOfPunctuation(match->captured(content.text, 1));
    if (graphemeCount(payee) < 2)
        return title;
    // A title that names the payee is kept unless it reads like raw payment text, for instance
    // because it starts with "Paid" or holds six digits in a row.
    if (!mentioned(payee, plainTitle) || rawPayment.contains(title))
        return u"Payment to "_s + payee;
    return title;
}

QString contractParty(const QString &found)
{
    // The group repeats, so several honorifics in a row come off together: "M/s. Shri Acme Traders
    // Pvt. Ltd." is reduced to "Acme Traders Pvt. Ltd.", and companyForm then leaves "Acme
    // Traders".
    static const Regex honorifics(u"(?i)^(?:(?:mr|mrs|ms|miss|dr|shri|smt|sri|m/s)\\.?\\s+)+"_s);
    static const Regex companyForm(
        u"(?i)\\s+(?:pvt\\.?\\s+ltd|private\\s+limited|ltd|limited|llp|llc|inc|gmbh|plc)\\.?$"_s);
    // Trimming comes first because the two expressions are anchored to the start and the end of
    // the text.
    QString party = trimmedOfSpacesAndTabs(found);
    party = companyForm.replacing(honorifics.replacing(party, QString()), QString());
    return trimmedOfSpacesAndTabs(party);
}

QString contractDetail(const QString &title, const QString &plainTitle, const FileContent &content)
{
    // A bracketed note after either party is skipped: "between Acme Traders (the Buyer) and Beta
    // Mills." gives "Acme Traders" and "Beta Mills". Each party is matched as briefly as possible,
    // so the first stops at the nearest "and".
    static const Regex parties(u"(?i:between)\\s+(\\p{Lu}[^\\n.,;:()]{1,50}?)\\s*(?:\\([^)]*\\))?\\s+(?i:and)\\s+"
                               "(\\p{Lu}[^\\n.,;:()]{1,50}?)\\s*(?:\\([^)]*\\))?\\s*(?:[.,;:\\n]|$)"_s);
    // A title of more than four words is taken as specific enough and would grow too long with two
    // parties added.
    if (wordsOf(title).size() > 4)
        return title;
    const QString start = leadingGraphemes(content.text, 800);
    const auto match = parties.firstMatch(start);
    if (!match)
        return title;
    const QString first = contractParty(match->captured(start, 1));
    const QString second = contractParty(match->captured(start, 2));
    // Both parties must pass: if either is empty, longer than five words or holds a number,
    // neither is used.
    for (const QString &party : {first, second}) {
        const qsizetype words = wordsOf(party).size();
        if (words < 1 || words > 5 || holdsNumber(party))
            return title;
    }
    if (mentioned(first, plainTitle) || mentioned(second, plainTitle))
        return title;
    // A title in capitals is toned down first: "SERVICE AGREEMENT" becomes "Service agreement Acme
    // Traders and Beta Mills".
    return sentenceCase(title) + u' ' + first + u" and "_s + second;
}

QString identityDetail(const QString &title, const QString &plainTitle, const FileContent &content)
{
    // The white space around the label and the value may include line breaks, so a value printed
    // on the line below its label is found too.
    static const Regex surnameLine(u"(?im)^\\s*surname\\s*:?\\s*(\\p{L}[\\p{L}'’-]+)\\s*$"_s);
    static const Regex givenLine(u"(?im)^\\s*given names?\\s*:?\\s*(\\p{L}[\\p{L} '’-]{1,40}?)\\s*$"_s);
    static const Regex nameLine(u"(?im)^\\s*name\\s*:\\s*(\\p{L}[\\p{L} .'’-]{2,40}?)\\s*$"_s);
    const QString &text = content.text;
    std::optional<QString> name;
    const auto surname = surnameLine.firstMatch(text);
    const auto given = givenLine.firstMatch(text);
    // Surname and given names count only as a pair, put together with the given names first. If
    // either is missing, a "Name:" line is tried instead.
    if (surname && given)
        name = given->captured(text, 1) + u' ' + surname->captured(text, 1);
    else if (const auto named = nameLine.firstMatch(text))
        name = named->captured(text, 1);
    if (!name)
        return title;
    // The title receives the name as person returns it, not the raw text from the card.
    const auto person = KnownDocuments::person(*name);
    if (!person || mentioned(*person, plainTitle))
        return title;
    return title + u' ' + *person;
}

// Expects lines that are trimmed and not blank, as plainKind passes them; blank ones would be
// counted and would fail the word limits.
bool isPoem(const QStringList &lines)
{
    static const Regex listHeading(u"(?i)\\b(list|notes|plan|to-?do|shopping|packing|groceries|checklist)\\b"_s);
    if (lines.size() < 4 || lines.size() > 40)
        return false;
    const QString &first = lines.constFirst();
    const qsizetype firstWords = wordsOf(first).size();
    // The first line has to look like a poem's title; a heading such as "Shopping list" is turned
    // down here, since its items could pass for verse.
    if (firstWords < 1 || firstWords > 5 || !beginsUpper(first) || holdsNumber(first) || listHeading.contains(first))
        return false;
    QStringList body;
    for (const QString &line : lines.sliced(1)) {
        // Lines that open with a dash, as a line naming the poet does, are not held to the rules
        // for verse.
        if (!line.startsWith(u'—'))
            body.append(line);
    }
    // Counted again because dash lines are gone: four lines with two of them dashed leave one line
    // of verse below the heading, which is too few.
    return body.size() >= 3 && std::all_of(body.begin(), body.end(), [](const QString &line) {
               const qsizetype words = wordsOf(line).size();
               return beginsLower(line) && words >= 4 && words <= 10 && !line.endsWith(u':') && !holdsNumber(line);
           });
}

} // namespace

// The words are lower case because ticketDetail lowers the origin before looking it up. The set is
// built once and lives as long as the program, so the returned reference stays valid.
const QSet<QString> &notPlaces()
{
    static const QSet<QString> words{
        u"welcome"_s, u"back"_s,    u"return"_s, u"gateway"_s, u"door"_s, u"way"_s,      u"guide"_s, u"introduction"_s,
        u"journey"_s, u"ready"_s,   u"time"_s,   u"up"_s,      u"down"_s, u"home"_s,     u"add"_s,   u"go"_s,
        u"how"_s,     u"subject"_s, u"reply"_s,  u"sent"_s,    u"paid"_s, u"transfer"_s, u"from"_s,  u"valid"_s,
    };
    return words;
}

QString completed(const QString &title, const FileFacts &facts, const FileContent &content, FileCategory category,
                  const QSet<QString> &vagueWords)
{
    const QString plainTitle = Classifier::plain(title);
    // Tested before the category is looked at, so it applies whatever the category is.
    if (isArticlePicture(title, plainTitle, facts, content))
        return title + u" article"_s;
    switch (category) {
    case FileCategory::ticket:
        return ticketDetail(title, plainTitle, content);
    case FileCategory::resume:
        return resumeDetail(title, plainTitle, content, vagueWords);
    case FileCategory::document:
        return documentDetail(title, plainTitle, content);
    case FileCategory::invoice:
    case FileCategory::receipt:
        return paymentDetail(title, plainTitle, facts, content);
    case FileCategory::contract:
        return contractDetail(title, plainTitle, content);
    case FileCategory::idDocument:
        return identityDetail(title, plainTitle, content);
    default:
        return title;
    }
}

std::optional<PlainKind> plainKind(const FileContent &content)
{
    static const Regex diary(u"(?i)^dear diary\\b"_s);
    QStringList lines = trimmedLines(content.text);
    // Blank lines go first, so that the opening is three lines with text and the line counts in
    // logName and isPoem are not thrown off.
    lines.removeAll(QString());
    const QStringList opening = lines.mid(0, 3);
    if (std::any_of(opening.begin(), opening.end(), [](const QString &line) { return diary.contains(line); }))
        return PlainKind{u"Diary entry"_s, u"diary"_s};
    if (const auto name = logName(lines))
        return PlainKind{*name, u"log"_s};
    // isPoem requires at least four lines, so there is a first line to take the name from.
    if (isPoem(lines))
        return PlainKind{lines.constFirst() + u" poem"_s, u"poem"_s};
    return std::nullopt;
}

std::optional<QString> logName(const QStringList &lines)
{
    // Captures the message after the time and the level. The run of non-spaces after the time
    // takes up fractions of a second or a time zone, as in "10:15:30.123Z".
    static const Regex logLine(u"^\\d{4}-\\d{2}-\\d{2}[ T]\\d{2}:\\d{2}(?::\\d{2})?\\S*\\s+"
                               "(?:\\[?(?:INFO|WARN|WARNING|ERROR|DEBUG|TRACE|FATAL)\\]?)\\s+(.+)$"_s);
    static const Regex component(u"^([A-Za-z][\\w.-]*[-_.][\\w.-]+|[a-z]+d)\\b"_s);
    QStringList messages;
    for (const QString &line : lines.mid(0, 20)) {
        if (const auto match = wholeMatch(logLine, line))
            messages.append(match->captured(line, 1));
    }
    // Three log lines among the first twenty are required, so a note with a single dated line is
    // not named a log.
    if (messages.size() < 3)
        return std::nullopt;
    for (const QString &message : messages) {
        // The first message that opens with a component names the log: "2024-05-01 10:15:30 INFO
        // payment-service started" gives "payment-service log".
        if (const auto match = component.firstMatch(message))
            return match->captured(message, 1) + u" log"_s;
    }
    return u"System log"_s;
}

std::optional<QString> addressee(const FileContent &content)
{
    static const Regex salutation(u"(?im)^\\s*(dear|to|subject|sub|respected)\\b"_s);
    static const Regex officeLine(
        u"(?i)^(?:to,?\\s+)?(?:the\\s+)?(?:branch manager|hiring manager|hr manager|general manager|manager|"
        "principal|registrar|director|head of admissions|admissions office|customer care|customer service)"
        "\\s*,?\\s*(.*)$"_s);
    static const Regex notAName(u"(?i)^(subject|sub|dear|sir|madam|re)\\b"_s);
    // Without a line that opens like a letter, a job title in the text says nothing about a
    // recipient.
    if (!salutation.contains(content.text))
        return std::nullopt;
    QStringList lines = Classifier::lines(content.text, 8);
    for (QString &line : lines)
        line = line.trimmed();
    std::optional<QString> rest;
    // The first office line ends the search, even when no usable name follows it.
    for (qsizetype at = 0; at < lines.size() && !rest; ++at) {
        if (lines[at].toLower().startsWith(u"dear"_s))
            continue;
        const auto match = officeLine.firstMatch(lines[at]);
        if (!match)
            continue;
        // What follows the office on the same line comes first: "To, The Branch Manager,
        // Springfield Bank" gives "Springfield Bank". If that is empty the next line is taken; on
        // the last line the rest stays empty and is refused below.
        rest = trimmedOfSpaceAndPunctuation(match->captured(lines[at], 1));
        if (rest->isEmpty() && at + 1 < lines.size())
            rest = lines[at + 1];
    }
    if (!rest)
        return std::nullopt;
    // Only the part before the first comma is kept, so "Springfield Bank, Main Road" loses the
    // address.
    const QString name =
        trimmedOf(rest->section(u',', 0, 0), [](char32_t point) { return QChar::isSpace(point) || point == U'.'; });
    const QStringList words = wordsOf(name);
    // The next line may be the subject or the greeting instead of a name; notAName turns those
    // down.
    if (words.isEmpty() || words.size() > 4 || holdsNumber(name) || notAName.contains(name))
        return std::nullopt;
    // "of" and "&" may stay uncapitalised, so that "Bank of Springfield" passes.
    const bool capitalised = std::all_of(words.begin(), words.end(), [](const QString &word) {
        return beginsUpper(word) || word == u"of"_s || word == u"&"_s;
    });
    return capitalised ? std::optional(name) : std::nullopt;
}

QString sentenceCase(const QString &text)
{
    static const QSet<QString> smallWords{u"and"_s, u"of"_s, u"the"_s, u"for"_s, u"to"_s,
                                          u"in"_s,  u"on"_s, u"by"_s,  u"a"_s,   u"an"_s};
    const QList<uint> points = text.toUcs4();
    const auto letters = std::count_if(points.begin(), points.end(), [](uint point) { return QChar::isLetter(point); });
    // Changes only text entirely in capitals with at least five letters; digits and signs do not
    // count towards the five, so a short code is left alone.
    if (text != text.toUpper() || letters < 5)
        return text;
    QStringList words = wordsOf(text);
    for (QString &word : words) {
        const QString lower = word.toLower();
        // Words of up to three characters keep their capitals as likely abbreviations, unless they
        // are common small words: "NDA FOR SERVICES" becomes "NDA for services".
        if (graphemeCount(word) > 3 || smallWords.contains(lower))
            word = lower;
    }
    // Restores the capital at the start, which the loop may have lowered.
    return withFirst(words.join(u' '), [](char32_t point) { return QChar::toUpper(point); });
}

QString lowerFirst(const QString &text)
{
    const QStringList words = wordsOf(text);
    // A lower-case second word is the sign of sentence case; in "Leave Application" the capitals
    // belong to the heading and stay.
    if (words.size() < 2 || !beginsUpper(text) || !beginsLower(words.at(1)))
        return text;
    const QList<uint> first = words.constFirst().toUcs4();
    // A first word with further capitals, such as "NDA" in "NDA draft", is left as written, since
    // lowering its first letter would spoil it.
    if (!std::all_of(first.begin() + 1, first.end(), [](uint point) { return QChar::isLower(point); }))
        return text;
    return withFirst(text, [](char32_t point) { return QChar::toLower(point); });
}

} // namespace pellam::NameDetails
