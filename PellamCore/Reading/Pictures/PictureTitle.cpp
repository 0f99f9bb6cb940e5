// The kind tests of a picture's text, and the rule titles made of kind and which one.
#include "Reading/Pictures/PictureTitle.h"

#include "Foundation/PlainText.h"
#include "Reading/Pictures/PictureTitleWords.h"
#include "Reading/Pictures/PictureWhich.h"

#include <unicode/uchar.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::PictureTitle {
namespace {

// What the kind tests look at: the flat text (lower case, line feeds as spaces, a space at each end), the lines and
// the lines that are not screen furniture.
struct Seen
{
    // The padding lets a pattern that ends in a space, such as the email test's "from" followed by
    // \s, match a word at the very end of the text.
    QString flat;
    QStringList lines;
    QStringList screen;

    // A match may run across what were separate lines, and ^ and $ see only the ends of the whole
    // text. Patterns about a single line go through anyLine or a count over `lines` instead.
    bool has(const Regex &pattern) const { return pattern.contains(flat); }
};

Regex ci(const QString &pattern)
{
    return Regex(pattern, Regex::caseInsensitive);
}

bool anyLine(const QStringList &lines, const Regex &pattern)
{
    return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return pattern.contains(line); });
}

// A line counts only when its whole lowered form is in the set, so the set must hold lower-case
// entries and a line with one extra word is not counted. Repeated lines count each time.
qsizetype linesIn(const QStringList &lines, const QSet<QString> &set)
{
    return std::count_if(lines.cbegin(), lines.cend(),
                         [&](const QString &line) { return set.contains(Classifier::lowered(line)); });
}

bool isBusinessCard(const Seen &seen, bool screenshot)
{
    // The three digit groups need at least 2 + 3 + 3 = 8 digits. 98765 43210 fits as 98, 765 and
    // 43210; a number of seven digits does not.
    static const Regex phone = ci(u"(\\+\\d{1,3}[\\s-]?)?\\(?\\d{2,5}\\)?[\\s-]?\\d{3,5}[\\s-]?\\d{3,5}"_s);
    static const Regex mail = ci(u"[a-z0-9._%+-]+@[a-z0-9.-]+\\.[a-z]{2,}"_s);
    static const Regex web = ci(u"\\bwww\\.|https?://"_s);
    if (screenshot || !seen.has(phone) || !(seen.has(mail) || seen.has(web)))
        return false;
    // A card is short: 3 to 14 lines, none of more than 8 words. One longer sentence is enough to
    // reject a letter or a web page that also shows a phone number and an address.
    return seen.lines.size() >= 3 && seen.lines.size() <= 14 &&
           std::none_of(seen.lines.cbegin(), seen.lines.cend(),
                        [](const QString &line) { return words(line).size() > 8; });
}

// The word "ingredients" is required, and then either a word for the method or two different
// measures. The count is of patterns, not of hits: "cup" written three times counts once, while
// "cup" and "tsp" make two.
bool isRecipe(const Seen &seen)
{
    static const Regex ingredients = ci(u"\\bingredients\\b"_s);
    static const Regex method = ci(u"\\b(method|directions|instructions|steps|preparation)\\b"_s);
    static const QList<Regex> measures = [] {
        QList<Regex> patterns;
        for (const char16_t *word :
             {u"tsp", u"tbsp", u"teaspoon", u"tablespoon", u"cup", u"cups", u"grams", u"ml", u"pinch"})
            patterns.append(ci(u"\\b"_s + QString::fromUtf16(word) + u"\\b"_s));
        return patterns;
    }();
    if (!seen.has(ingredients))
        return false;
    return seen.has(method) ||
           std::count_if(measures.cbegin(), measures.cend(), [&](const Regex &word) { return seen.has(word); }) >= 2;
}

bool isMenu(const Seen &seen)
{
    // The price must end its line and follow a space or the line's start, with 2 to 4 digits:
    // "Dosa ₹120.00" counts, "Tea 9" does not. At least five such lines are needed.
    static const Regex price(u"(\\s|^)[₹$€£]?\\d{2,4}(\\.\\d{2})?$"_s);
    static const Regex menu = ci(u"\\bmenu\\b"_s);
    const auto priced =
        std::count_if(seen.lines.cbegin(), seen.lines.cend(), [](const QString &line) { return price.contains(line); });
    return priced > 4 && seen.has(menu);
}

// The first line must open with a quotation mark and a later line must be a dash followed by a
// letter. A text of one line is never a quote, as nothing is left to search. front() needs a
// character to return, so this relies on lines() giving no empty first line.
bool isQuote(const Seen &seen)
{
    static const Regex attribution(u"^[—–-]\\s*\\p{L}"_s);
    if (seen.lines.isEmpty() || !QStringView(u"\"“‘«").contains(seen.lines.first().front()))
        return false;
    return anyLine(seen.lines.mid(1), attribution);
}

// At most three lines, with the presenter on the second or third: one to three capitalised words,
// a separator, then month and year, as in "First Last · Mar. 2021". The first line is left out of
// the search because it would be the title.
bool isSlide(const Seen &seen)
{
    static const Regex presenter(
        u"^\\p{Lu}[\\p{L}.'’-]+(?: \\p{Lu}[\\p{L}.'’-]+){0,2}\\s*[•|·]\\s*(?:January|February|March|April|May|June|"
        u"July|August|September|October|November|December|Jan|Feb|Mar|Apr|Jun|Jul|Aug|Sep|Sept|Oct|Nov|Dec)\\.?\\s+"
        u"(?:19|20)\\d{2}$"_s);
    return seen.lines.size() <= 3 && anyLine(seen.lines.mid(1), presenter);
}

bool isAd(const Seen &seen)
{
    static const Regex action = ci(u"\\b(shop now|order now|book now|buy now|sign up|learn more|join us|register now|"
                                   u"visit us|shop the|\\d+% off|free shipping|sale)\\b"_s);
    // These words keep a short bill out: one that says "sale" and also "total" has an action word
    // but is no ad.
    static const Regex paper = ci(u"\\b(total|paid|invoice|receipt|subtotal)\\b"_s);
    return seen.lines.size() <= 5 && seen.has(action) && !seen.has(paper);
}

// A letter that is upper case: its code point has the Uppercase property, or it is cased and upper-casing keeps it.
bool isCapital(char32_t c)
{
    return u_isUUppercase(UChar32(c)) ||
           (u_hasBinaryProperty(UChar32(c), UCHAR_CASED) && u_toupper(UChar32(c)) == UChar32(c));
}

// Needs two or more code points, each a letter, a combining mark or an apostrophe. Marks are let
// in because many scripts write vowels with them. "DON'T" passes; "A" and "4K" do not.
bool isPlainWord(const QString &word)
{
    const QList<uint> points = word.toUcs4();
    return points.size() >= 2 && std::all_of(points.cbegin(), points.cend(), [](uint c) {
               return c == 0x27 || c == 0x2019 || (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_M_MASK));
           });
}

bool isMeme(const Seen &seen, const QString &text)
{
    if (seen.lines.size() < 2 || seen.lines.size() > 4)
        return false;
    QStringList lettered;
    for (const QString &line : seen.lines)
        for (const QString &word : words(line))
            if (hasLetter(word))
                lettered.append(word);
    if (lettered.size() < 3 || lettered.size() > 12)
        return false;
    const auto plain = std::count_if(lettered.cbegin(), lettered.cend(), isPlainWord);
    // At least three plain words, and at least three quarters of the lettered ones. Of 8 lettered
    // words 6 are enough (24 against 24), while 5 are too few (20 against 24).
    if (plain < 3 || plain * 4 < lettered.size() * 3)
        return false;
    // The original text is tested because `flat` is already lower case. Digits and punctuation are
    // passed over, but a letter of a script without case is no capital, so a single one rejects
    // the picture.
    const QList<uint> points = text.toUcs4();
    return std::all_of(points.cbegin(), points.cend(),
                       [](uint c) { return !(U_GET_GC_MASK(UChar32(c)) & U_GC_L_MASK) || isCapital(c); });
}

bool isAlert(const Seen &seen)
{
    static const QSet<QString> buttons{u"ok"_s,    u"cancel"_s, u"try again"_s,   u"retry"_s, u"dismiss"_s,
                                       u"close"_s, u"allow"_s,  u"don't allow"_s, u"got it"_s};
    const QStringList &screen = seen.screen;
    // The button must be the last line left once screen furniture is gone, and some line must end
    // in a full stop, which tells a message from a bare list of buttons.
    return screen.size() >= 2 && screen.size() <= 6 && buttons.contains(Classifier::lowered(screen.last())) &&
           std::any_of(screen.cbegin(), screen.cend(), [](const QString &line) { return line.endsWith(u'.'); });
}

bool isVideoCall(const Seen &seen)
{
    // Case is the test here, so this pattern is not made with ci(). It takes a line of one
    // capitalised word; a line of two words does not count.
    static const Regex name(u"^\\p{Lu}\\p{Ll}+$"_s);
    static const Regex controls(u"(?i)(•\\s*leave$|^leave$|^end call$|^mute$|^unmute$|^share screen$)"_s);
    const auto names =
        std::count_if(seen.lines.cbegin(), seen.lines.cend(), [](const QString &line) { return name.contains(line); });
    return names >= 3 && anyLine(seen.lines, controls);
}

// The kinds any picture may show, tested in order.
std::optional<QString> paperKind(const Seen &seen, const QString &text, bool screenshot)
{
    static const Regex invited = ci(u"\\b(you are invited|you're invited|rsvp)\\b"_s);
    static const Regex joining = ci(u"\\b(invited|join us|celebrate)\\b"_s);
    static const Regex nutrition = ci(u"\\bnutrition(al)? (facts|information)\\b"_s);
    static const Regex energy = ci(u"\\b(energy|calories|kcal)\\b"_s);
    static const Regex nutrients = ci(u"\\b(protein|fat|carbohydrates?|sugars?)\\b"_s);

    // The first kind that passes wins, so a change of order changes titles. A page that passes
    // both the recipe and the menu test is a recipe, and the looser ad and meme tests come last.
    if (isBusinessCard(seen, screenshot))
        return u"business card"_s;
    if (isRecipe(seen))
        return u"recipe"_s;
    if (isMenu(seen))
        return u"menu"_s;
    // "You are invited" meets both patterns by itself, but "RSVP" alone does not: it also needs
    // "invited", "join us" or "celebrate".
    if (seen.has(invited) && seen.has(joining))
        return u"invitation"_s;
    if (seen.has(nutrition) && seen.has(energy) && seen.has(nutrients))
        return u"nutrition label"_s;
    // Only the first two lines can hold the notice's heading, and a text of one line is never a
    // notice.
    if (seen.lines.size() >= 2 && linesIn(seen.lines.mid(0, 2), noticeHeads()) > 0)
        return u"notice"_s;
    if (isQuote(seen))
        return u"quote"_s;
    if (seen.lines.size() < 9 && linesIn(seen.lines, bookLines()) > 0)
        return u"book cover"_s;
    if (linesIn(seen.lines, placeholders()) >= 3)
        return u"wireframe"_s;
    if (isSlide(seen))
        return u"slide"_s;
    if (isAd(seen))
        return u"ad"_s;
    if (isMeme(seen, text))
        return u"meme"_s;
    return std::nullopt;
}

// The kinds only a screen shows, tested in order.
std::optional<QString> screenKind(const Seen &seen)
{
    struct Test
    {
        QString kind;
        QList<Regex> all;  // every one is found
        // An empty list passes, since none_of over nothing is true.
        QList<Regex> none; // none is found
    };
    static const QList<Test> tests{
        {u"weather"_s, {ci(u"\\bh:\\s?-?\\d+°"_s), ci(u"\\bl:\\s?-?\\d+°"_s)}, {}},
        {u"song"_s, {ci(u"\\b\\d{1,2}:\\d{2}\\b"_s), ci(u"-\\d{1,2}:\\d{2}\\b"_s)}, {}},
        {u"map"_s,
         {ci(u"\\b\\d+\\s?min\\b"_s), ci(u"\\b\\d+(\\.\\d)?\\s?(km|mi)\\b"_s), ci(u"\\b(route|directions|go)\\b"_s)},
         {}},
        {u"email"_s, {ci(u"\\bfrom:?\\s"_s), ci(u"\\bto me\\b|\\binbox\\b"_s)}, {}},
        {u"balance"_s, {ci(u"\\bavailable balance\\b"_s)}, {}},
        {u"otp"_s,
         {ci(u"\\b(otp|one[- ]time password|verification code)\\b"_s),
          ci(u"\\b(do not share|don't share|valid for|is your)\\b"_s)},
         {}},
        {u"steps"_s,
         {ci(u"\\bsteps\\b"_s), ci(u"\\b\\d+(\\.\\d)?\\s?km\\b|\\bkcal\\b"_s)},
         {ci(u"\\bingredients\\b"_s)}},
        {u"order"_s,
         {ci(u"\\b(out for delivery|arriving (today|tomorrow|monday|tuesday|wednesday|thursday|friday|saturday|"
             u"sunday))\\b"_s),
          ci(u"\\border\\b"_s)},
         {}},
        {u"article"_s, {ci(u"\\b\\d+\\s?min read\\b|\\bmin read\\b"_s)}, {}},
    };
    // Rows are tried from the top and the first that fits decides. "H: 31° L: 24°" is lowered in
    // `flat` and meets both weather patterns, so the later rows are not looked at.
    for (const Test &test : tests) {
        const auto found = [&](const Regex &pattern) { return seen.has(pattern); };
        if (std::all_of(test.all.cbegin(), test.all.cend(), found) &&
            std::none_of(test.none.cbegin(), test.none.cend(), found))
            return test.kind;
    }
    // Tested after the table, so a dialog that mentions an available balance is "balance", not
    // "alert".
    if (isAlert(seen))
        return u"alert"_s;
    if (anyLine(seen.lines, promptPattern()))
        return u"terminal"_s;
    // Only the first two lines are tried; a match further down does not make the picture code.
    if (anyLine(seen.lines.mid(0, 2), codeTitlePattern()))
        return u"code"_s;
    if (isVideoCall(seen))
        return u"video call"_s;
    return std::nullopt;
}

// Whether `plain` (a plain form) mentions the word or one of its plural forms.
bool mentions(const QString &plain, const QString &word)
{
    // Each form is put through Classifier::plain like the text it is sought in, so that the two
    // can be compared.
    const auto has = [&](const QString &form) { return Classifier::has(Classifier::plain(form).trimmed(), plain); };
    if (has(word) || has(word + u's') || has(word + u"es"_s))
        return true;
    // Covers "category" against "categories", which adding "s" or "es" would miss.
    return word.endsWith(u'y') && has(word.chopped(1) + u"ies"_s);
}

// Most kinds go through compose. The ones handled here have a fixed word order, and "steps" drops
// `which` altogether: its title is "Daily steps" whatever part was found.
QString titled(const QString &kind, const QString &which)
{
    if (kind == u"terminal"_s)
        return u"Terminal "_s + which;
    if (kind == u"code"_s)
        return u"Code "_s + which;
    if (kind == u"otp"_s)
        return which + u" OTP"_s;
    if (kind == u"steps"_s)
        return u"Daily steps"_s;
    return compose(kind, which);
}

} // namespace

// For these kinds forRules takes the part only from which() and never falls back on the heading;
// without such a part they get no title.
const QSet<QString> &ownLineKinds()
{
    static const QSet<QString> kinds{
        u"nutrition label"_s, u"notice"_s, u"terminal"_s, u"code"_s,  u"video call"_s, u"quote"_s, u"book cover"_s,
        u"wireframe"_s,       u"meme"_s,   u"alert"_s,    u"email"_s, u"balance"_s,    u"otp"_s,   u"steps"_s,
    };
    return kinds;
}

std::optional<QString> kind(const FileContent &content, bool screenshot, bool screenLike)
{
    Seen seen;
    seen.flat = u' ' + Classifier::lowered(content.text).replace(u'\n', u' ') + u' ';
    seen.lines = lines(content.text);
    seen.screen = screenLines(seen.lines);
    // The paper tests run first for screens too, so a screenshot of a recipe is a "recipe". The
    // screen tests are reached only when none of them fits and the picture is a screenshot or
    // looks like a screen.
    if (auto found = paperKind(seen, content.text, screenshot))
        return found;
    if (!screenshot && !screenLike)
        return std::nullopt;
    return screenKind(seen);
}

// True once `text` has a word that is neither generic nor part of the kind's own name. Text
// without letter words tells nothing.
bool tells(const QString &text, const QString &kind)
{
    QSet<QString> kindWords;
    for (const QString &word : letterWords(kind))
        kindWords.insert(Classifier::lowered(word));
    for (const QString &word : letterWords(text)) {
        const QString lower = Classifier::lowered(word);
        // The added "s" catches a singular beside a plural kind word: "step" says nothing new for
        // the kind "steps".
        if (!kindWords.contains(lower) && !kindWords.contains(lower + u's') && !generic().contains(lower))
            return true;
    }
    return false;
}

// Joins the part and the kind without saying a word twice. When `which` already mentions each kind
// word that counts, it is the whole title.
QString compose(const QString &what, const QString &which)
{
    static const QSet<QString> joining{u"of"_s, u"for"_s, u"and"_s, u"with"_s};
    const QString plain = Classifier::plain(which);
    QStringList kindWords = words(what);
    // `named` starts true and would stay so if no word were looked at, so `keyed` records that one
    // was. For "ad", too short to be checked, `keyed` stays false and "Summer sale" becomes
    // "Summer sale ad" instead of losing its kind.
    bool keyed = false;
    bool named = true;
    for (const QString &word : kindWords) {
        const QString lower = Classifier::lowered(word);
        if (lower.size() <= 2 || joining.contains(lower))
            continue;
        keyed = true;
        named = named && mentions(plain, lower);
    }
    if (keyed && named)
        return which;
    // Leading kind words that `which` already mentions are dropped, but the last word stays.
    // "Green business" with "business card" gives "Green business card", not "Green business
    // business card".
    while (kindWords.size() >= 2 && kindWords.first().size() >= 3 &&
           mentions(plain, Classifier::lowered(kindWords.first())))
        kindWords.removeFirst();
    return which + u' ' + kindWords.join(u' ');
}

std::optional<QString> forRules(const std::optional<QString> &heading, const FileContent &content, bool screenshot,
                                bool screenLike, const std::function<void(const QString &)> &note)
{
    // Misread text may hold chance matches, so it stops here before any kind is tested.
    if (content.misread == true)
        return std::nullopt;
    const std::optional<QString> found = kind(content, screenshot, screenLike);
    if (!found)
        return std::nullopt;
    std::optional<QString> part = which(*found, content);
    if (!part) {
        // The heading stands in for a missing part only when the kind is not in ownLineKinds() and
        // there is a heading.
        if (ownLineKinds().contains(*found) || !heading)
            return std::nullopt;
        part = heading;
    }
    // The heading can be just the kind's name: "Business card" for a business card adds no word of
    // its own, so no title is made. This has to follow the fallback so that headings are checked
    // too.
    if (!tells(*part, *found))
        return std::nullopt;
    const QString title = titled(*found, *part);
    // Calling an empty std::function throws, so `note` is checked first.
    if (note)
        note(u"rules picture: "_s + title + u" (kind: "_s + *found + u')');
    return title;
}

// Takes the exact lower-case names that kind() returns. Kinds outside the table, such as "slide"
// or "quote", give nothing, and so does a new kind until it is added here.
std::optional<Theme> theme(const QString &kind)
{
    static const QHash<QString, Theme::Value> themes{
        {u"recipe"_s, Theme::food},     {u"menu"_s, Theme::food},  {u"song"_s, Theme::music},
        {u"weather"_s, Theme::travel},  {u"map"_s, Theme::travel}, {u"business card"_s, Theme::work},
        {u"invitation"_s, Theme::text},
    };
    const auto found = themes.constFind(kind);
    if (found == themes.cend())
        return std::nullopt;
    return Theme(*found);
}

} // namespace pellam::PictureTitle
