// Checking the language model's picture titles against the picture's text.
#include "Understanding/ModelPictureTitle.h"

#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Reading/Pictures/PictureTitle.h"
#include "Reading/Pictures/PictureTitleWords.h"
#include "Understanding/Characters.h"
#include "Understanding/Letterhead.h"
#include "Understanding/LetterheadTitles.h"
#include "Understanding/TitleLines.h"

#include <QStringView>

#include <unicode/uchar.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::PictureTitle {
namespace {

// Turns a language model's answer about a picture into a title, mostly by demanding that the
// picture's text bears it out. The kind is cleaned first, and without one there is no title. Then
// alerts, headlines, the which-one and finally the model's title are tried in that order, and the
// first that passes is composed with the kind. Alerts are the exception: their wording is
// shortened but not looked up in the text. Phrases found in the text are returned in its spelling,
// and an empty result means that no title could be supported.
char32_t firstPoint(QStringView character)
{
    // Decoding to UCS-4 gives a character outside the basic plane as one code point instead of
    // half a surrogate pair; an empty view gives 0, which is neither a newline nor a digit.
    return character.isEmpty() ? 0 : character.toUcs4().value(0);
}

bool isNewline(QStringView character)
{
    const char32_t c = firstPoint(character);
    // The range covers line feed, vertical tab, form feed and carriage return; the others are next
    // line, line separator and paragraph separator. Only the first code point counts, so CR LF as
    // one character is a newline too.
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isBlank(QStringView character)
{
    return Characters::isWhitespace(character) || isNewline(character);
}

QString plainWords(const QString &text)
{
    return Classifier::plain(text).trimmed();
}

// Whether the plain text `within` holds the word, alone or with a plural "s".
bool holds(const QString &within, const QString &word)
{
    // The plural works one way: "bill" is found in "bills", but "bills" is not found in "bill".
    return Classifier::has(word, within) || Classifier::has(word + u's', within);
}

// A credit, a handle or a copyright line: never a title.
bool isCredit(const QString &text)
{
    // "photo by" counts only at the start, and "studio" only with a year after it: "Studio
    // portraits 2021" is a credit, "Studio lights" is not.
    static const Regex credit(u"^(photo|photos|shot|image|picture)\\s+by\\b|\\b(photography|studio|pictures)\\b.*"
                              u"\\b(19|20)\\d{2}\\b|\\bnot for sale\\b|\\bwatermark\\b"_s,
                              Regex::caseInsensitive);
    const QString bare = trimmed(text);
    return bare.startsWith(u'©') || bare.startsWith(u'@') || Classifier::lowered(bare).startsWith(u"(c)"_s) ||
           credit.contains(bare);
}

// The letter words of the text, lower-cased, of three or more characters, neither generic nor small words.
QSet<QString> keyWords(const QString &text)
{
    static const QSet<QString> stops{u"the"_s,   u"and"_s,  u"with"_s,    u"for"_s,     u"from"_s,
                                     u"about"_s, u"into"_s, u"between"_s, u"another"_s, u"other"_s};
    QSet<QString> found;
    for (const QString &word : letterWords(text)) {
        const QString lower = Classifier::lowered(word);
        // Length is counted in graphemes, so a letter with a combining mark counts once.
        if (graphemeCount(lower) >= 3 && !generic().contains(lower) && !stops.contains(lower))
            found.insert(lower);
    }
    return found;
}

bool isCapitalised(const QString &word)
{
    // Taking a grapheme, not a code unit, keeps a capital together with its combining accent.
    const QString first = leadingGraphemes(word, 1);
    const QString rest = word.mid(first.size());
    // "Invoice" passes, "INVOICE" and "eBook" do not; a single capital passes because its rest is
    // empty.
    return Characters::isUppercase(first) && Classifier::lowered(rest) == Classifier::composed(rest);
}

// The which-one of an alert, or the alert's own title when the title is a sentence: none when neither settles it.
std::optional<std::optional<QString>> alertTitle(const QString &what, QString &which, const QString &title,
                                                 const QString &summary)
{
    // `which` is the caller's own variable, so when the alert stays unsettled forModel goes on
    // with the shortened or emptied text.
    if (words(which).size() > 6)
        which = message(which);
    // The outer optional is empty here, which tells forModel to carry on with its other checks.
    if (!which.isEmpty() || (words(title).size() <= 6 && !isAddress(title)))
        return std::nullopt;
    const QString gist = message(title);
    if (!gist.isEmpty())
        return compose(what, gist);
    // An empty description still fills the outer optional: the alert is then settled as having no
    // title, and forModel stops there.
    return described(summary);
}

} // namespace

const QSet<QString> &alertKinds()
{
    static const QSet<QString> words{u"error"_s, u"alert"_s, u"dialog"_s, u"warning"_s};
    return words;
}

// Kinds whose printed title is taken directly, ahead of the ownWords check.
const QSet<QString> &headlined()
{
    static const QSet<QString> words{u"article"_s, u"post"_s,         u"blog post"_s,  u"blog"_s, u"story"_s,
                                     u"news"_s,    u"news article"_s, u"newsletter"_s, u"essay"_s};
    return words;
}

// Kinds for which a printed which-one is not enough: forModel also wants it to agree with the
// sender in the letterhead.
const QSet<QString> &fromSomeone()
{
    static const QSet<QString> words{
        u"receipt"_s,     u"invoice"_s,      u"bill"_s,          u"statement"_s, u"bank statement"_s,
        u"payslip"_s,     u"pay slip"_s,     u"salary slip"_s,   u"estimate"_s,  u"quotation"_s,
        u"tax invoice"_s, u"cash receipt"_s, u"sales receipt"_s,
    };
    return words;
}

// Words that may stand beside a long number without turning it into a title; isReference compares
// them in lower case.
const QSet<QString> &referenceWords()
{
    static const QSet<QString> words{
        u"order"_s,   u"qty"_s,     u"quantity"_s, u"ref"_s,   u"reference"_s, u"id"_s,       u"no"_s,
        u"number"_s,  u"invoice"_s, u"receipt"_s,  u"bill"_s,  u"booking"_s,   u"txn"_s,      u"transaction"_s,
        u"account"_s, u"acct"_s,    u"item"_s,     u"items"_s, u"pnr"_s,       u"tracking"_s, u"awb"_s,
    };
    return words;
}

std::optional<QString> forModel(const QString &title, const QString &whatItIs, const QString &whichOne,
                                const QString &summary, const FileContent &content)
{
    const std::optional<QString> kind = what(whatItIs);
    // Only a definite true stops here; content that does not say whether it was misread is used.
    if (!kind || content.misread == true)
        return std::nullopt;
    // A web address as which-one is treated as if none had been given.
    QString which = isAddress(whichOne) ? QString() : whichOne;
    if (alertKinds().contains(*kind))
        if (const auto alert = alertTitle(*kind, which, title, summary))
            return *alert;
    // A headline that is not printed, or does not tell enough beside its kind, falls through to
    // the checks below.
    if (headlined().contains(*kind))
        if (const auto headline = printed(title, content); headline && tells(*headline, *kind))
            return compose(*kind, *headline);
    // This must come before the which-one and heading checks, because it ends the search even if
    // one of them would have passed.
    if (ownWords(title, which, *kind, content))
        return std::nullopt;
    if (const auto named = printed(which, content); named && tells(*named, *kind)) {
        if (!fromSomeone().contains(*kind))
            return compose(*kind, *named);
        // The which-one of a paper must be its sender's name or whole words of it.
        const std::optional<QString> sender = Letterhead::sender(content);
        // Both plain forms keep their outer spaces, so "bank" is found in "north bank" but "ban"
        // is not. A which-one that fails here leaves the heading check still to try.
        if (sender && Classifier::plain(*sender).contains(Classifier::plain(*named)))
            return compose(*kind, *named);
    }
    // The last resort is the model's own title, accepted only when it equals one of the top title
    // lines.
    if (isHeading(title, content) && tells(title, *kind))
        return compose(*kind, title);
    return std::nullopt;
}

std::optional<QString> what(const QString &whatItIs)
{
    static const QSet<QString> leading{u"a"_s, u"an"_s, u"the"_s, u"this"_s, u"some"_s};
    const QString bare =
        Characters::trimmed(whatItIs, [](QStringView c) { return isBlank(c) || Characters::isPunctuation(c); });
    QStringList found = words(bare);
    // Leading articles go before the cut to four words, so that they do not use up places.
    while (!found.isEmpty() && leading.contains(Classifier::lowered(found.first())))
        found.removeFirst();
    if (found.size() >= 5)
        found = found.mid(0, 4);
    if (found.isEmpty())
        return std::nullopt;
    // Each word must be lower case or have just a leading capital for the phrase to count as
    // ordinarily cased.
    const bool plainCase = std::all_of(found.cbegin(), found.cend(), [](const QString &word) {
        return Classifier::lowered(word) == Classifier::composed(word) || isCapitalised(word);
    });
    const QString phrase = found.join(u' ');
    const bool onlyGeneric = std::all_of(found.cbegin(), found.cend(), [](const QString &word) {
        return generic().contains(Classifier::lowered(word));
    });
    if (onlyGeneric)
        return std::nullopt;
    // "Bank Statement" becomes "bank statement" and so matches the lower-case kind sets, while
    // "ATM receipt" keeps its capitals because of its first word.
    return plainCase ? Classifier::lowered(phrase) : phrase;
}

bool isAddress(const QString &text)
{
    // At least one dot is required and spaces are ruled out, so "readme.txt" also counts as an
    // address.
    static const Regex address(u"(?i)^(https?://)?(www\\.)?[a-z0-9-]+(\\.[a-z0-9-]+)+(/\\S*)?$"_s);
    const QString bare = Characters::trimmed(text, isBlank);
    return !bare.isEmpty() && !bare.contains(u' ') && address.contains(bare);
}

QString message(const QString &text)
{
    static const QSet<QString> clauses{u"because"_s, u"by"_s,     u"since"_s, u"so"_s,  u"when"_s, u"if"_s,  u"while"_s,
                                       u"until"_s,   u"unless"_s, u"as"_s,    u"for"_s, u"but"_s,  u"and"_s, u"due"_s};
    static const QSet<QString> trailing{
        u"the"_s, u"a"_s,     u"an"_s,     u"to"_s,   u"of"_s,   u"is"_s,   u"are"_s, u"was"_s, u"were"_s, u"be"_s,
        u"not"_s, u"can't"_s, u"cannot"_s, u"this"_s, u"that"_s, u"your"_s, u"in"_s,  u"on"_s,  u"at"_s,   u"with"_s,
    };
    static const QRegularExpression sentenceEnd(u"[.!?\\n]"_s);
    // Only the first sentence or line is used; without an end mark the whole text is.
    const qsizetype end = text.indexOf(sentenceEnd);
    QStringList found = words(end < 0 ? text : text.first(end));
    // Starting at the fourth word keeps at least three words before the cut: "Could not connect to
    // the server because it timed out" becomes "Could not connect to the server".
    for (qsizetype i = 3; i < found.size(); ++i) {
        if (clauses.contains(Classifier::lowered(found[i]))) {
            found = found.mid(0, i);
            break;
        }
    }
    // Words that cannot end a message are taken off one by one, so "Your session was" becomes
    // "Your session".
    while (!found.isEmpty() && trailing.contains(Classifier::lowered(found.last())))
        found.removeLast();
    // A message still longer than six words is given up instead of being cut at an arbitrary
    // place.
    return found.size() >= 2 && found.size() <= 6 ? found.join(u' ') : QString();
}

std::optional<QString> described(const QString &summary)
{
    static const Regex article(u"^(?i)(a|an|the)\\s+"_s);
    // The article is dropped before counting: "A red bicycle." gives "Red bicycle", but "A
    // bicycle." leaves one word and no title.
    const QString bare = article.replacing(
        Characters::trimmed(summary, [](QStringView c) { return isBlank(c) || c == u"."_s; }), QString());
    const qsizetype count = words(bare).size();
    if (count < 2 || count > 5)
        return std::nullopt;
    const QString first = leadingGraphemes(bare, 1);
    // Only the first character changes, so capitals of names later in the summary survive.
    return Characters::uppercased(first) + bare.mid(first.size());
}

bool isHeading(const QString &title, const FileContent &content)
{
    const QString wanted = Classifier::plain(title);
    if (wanted.trimmed().size() < 3)
        return false;
    // Only the first three title-like lines count, and the title must equal a whole line apart
    // from what plain() evens out.
    const QStringList heads = TextClues::titleLikeLines(content.text, 25).mid(0, 3);
    return std::any_of(heads.cbegin(), heads.cend(),
                       [&](const QString &line) { return Classifier::plain(line) == wanted; });
}

bool ownWords(const QString &title, const QString &naming, const QString &kind, const FileContent &content)
{
    const QString plainTitle = Classifier::plain(title);
    // A title found in the text is the picture's wording, not the model's, and one of two
    // characters or fewer is too short to judge.
    if (plainTitle.trimmed().size() <= 2 || Classifier::has(plainTitle.trimmed(), Classifier::plain(content.text)))
        return false;
    const QSet<QString> kindWords = keyWords(kind);
    if (kindWords.isEmpty())
        return false;
    // A title that holds every key word of the kind, singular or with "s", is not counted as the
    // model's own wording.
    if (std::all_of(kindWords.cbegin(), kindWords.cend(),
                    [&](const QString &word) { return holds(plainTitle, plainWords(word)); }))
        return false;
    const QSet<QString> named = keyWords(naming);
    const QSet<QString> titled = keyWords(title);
    // With the key words "train" and "ticket", the unprinted title "Train to the coast" and the
    // which-one "coast", "train" is in the title but not in the which-one, so the answer is true.
    return std::any_of(kindWords.cbegin(), kindWords.cend(),
                       [&](const QString &word) { return !named.contains(word) && titled.contains(word); });
}

std::optional<QString> printed(const QString &title, const FileContent &content)
{
    static const QStringView marks = u"\"“”'‘’.,:;";
    const QString bare = trimmed(Characters::trimmed(
        title, [](QStringView c) { return isBlank(c) || (c.size() == 1 && marks.contains(c.front())); }));
    if (graphemeCount(bare) <= 1 || !hasLetter(bare) || isCredit(bare) || isReference(bare) || isJunk(bare))
        return std::nullopt;
    // Only the first six words are looked up and returned, so a longer headline comes back
    // shortened.
    const QString head = words(bare).mid(0, 6).join(u' ');
    const QString wanted = plainWords(head);
    if (wanted.size() <= 2)
        return std::nullopt;
    QStringList candidates = Classifier::lines(content.text);
    // The count is taken before pairs are appended, so the loop joins original lines only. Pairs
    // let a headline broken over two lines match: three lines give five candidates.
    const qsizetype single = candidates.size();
    for (qsizetype i = 0; i + 1 < single; ++i)
        candidates.append(candidates[i] + u' ' + candidates[i + 1]);
    // A phrase that stands only in a credit line does not count as printed.
    for (const QString &candidate : candidates)
        if (Classifier::has(wanted, Classifier::plain(candidate)) && !isCredit(candidate))
            return Letterhead::spelledAsPrinted(head, content.text);
    return std::nullopt;
}

bool isReference(const QString &text)
{
    static const Regex number(u"#?\\d{4,}"_s);
    const QStringList found = letterWords(text);
    // "Order #12345" is a reference and so is "12345" alone, as no words means none fails; "Flight
    // 1234" is not, because of "flight", nor is "Order #123", which has too few digits.
    return number.contains(text) && std::all_of(found.cbegin(), found.cend(), [](const QString &word) {
               return referenceWords().contains(Classifier::lowered(word));
           });
}

bool isJunk(const QString &text)
{
    static const QStringView allowed = u"&'’.,:!?-+#/()";
    qsizetype visible = 0;
    qsizetype letters = 0;
    for (const QString &character : graphemes(text)) {
        if (isBlank(character))
            continue;
        ++visible;
        if (Characters::isLetter(character)) {
            ++letters;
            continue;
        }
        const bool mark = character.size() == 1 && allowed.contains(character.front());
        // One symbol that is no letter, digit or allowed mark is enough to reject the whole text.
        if (!mark && !u_isdigit(UChar32(firstPoint(character))))
            return true;
    }
    // Letters must make up at least 60 percent of the visible characters: "Room 12" has 4 of 6 and
    // passes, "No 123" has 2 of 5 and does not. Blank text is junk.
    return visible == 0 || double(letters) < 0.6 * double(visible);
}

} // namespace pellam::PictureTitle
