// Titles from the letterhead: sender and kind, the sender added, the recipient taken out, names spelled as printed.
#include "Understanding/LetterheadTitles.h"

#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Understanding/Characters.h"
#include "Understanding/Letterhead.h"

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Letterhead {
namespace {

// Kind words that say nothing in a title: tax forms and sales styles of the same paper.
const QSet<QString> &droppedKindWords()
{
    // The words are matched whole and in lower case, so "tax invoice" loses "tax" while a
    // hyphenated "e-invoice" is one word and stays.
    static const QSet<QString> words{u"tax"_s, u"e"_s, u"the"_s, u"cum"_s, u"gst"_s, u"retail"_s, u"commercial"_s};
    return words;
}

const QSet<QString> &articles()
{
    static const QSet<QString> words{u"a"_s, u"an"_s, u"the"_s};
    return words;
}

// Labels before a recipient, tried in this order.
const QStringList &recipientLabels()
{
    static const QStringList labels{u"bill to"_s, u"billed to"_s, u"invoice to"_s, u"invoiced to"_s,
                                    u"client"_s,  u"customer"_s,  u"sold to"_s,    u"issued to"_s};
    return labels;
}

QStringList loweredTextWords(const QString &text)
{
    return Characters::words(Classifier::lowered(text));
}

bool hasCharacter(const QString &text, bool (*test)(QStringView))
{
    const QStringList characters = graphemes(text);
    return std::any_of(characters.cbegin(), characters.cend(), [test](const QString &c) { return test(c); });
}

// A sender set in capitals (‘ZENTEL’) or in a brand's inner capitals (‘BrightPath’, ‘eLocker’).
bool isStyled(const QString &sender)
{
    // Only letters count, so "D.I.Y." is measured as "DIY" and passes, while a name with fewer
    // than three letters is never styled.
    const QString letters = Characters::runs(sender, Characters::isLetter).join(QString());
    if (graphemeCount(letters) < 3)
        return false;
    if (letters == Characters::uppercased(letters))
        return true;
    // The first character is skipped because an ordinary capital, as in "Globex", proves nothing.
    // The lower-case letter must be in the same word, so the "ABC" of "ABC Trading" does not make
    // that name styled.
    const QStringList words = Characters::words(sender);
    return std::any_of(words.cbegin(), words.cend(), [](const QString &word) {
        const QString first = leadingGraphemes(word, 1);
        return hasCharacter(word.sliced(first.size()), Characters::isUppercase) &&
               hasCharacter(word, Characters::isLowercase);
    });
}

// Whether one of two different sender words begins with the other (‘Zen Zentel’): the sender repeats itself, and
// is no sure guide to what a title lacks.
bool repeatsItself(const QStringList &senderWords)
{
    for (const QString &one : senderWords)
        for (const QString &other : senderWords)
            if (one != other && one.startsWith(other))
                return true;
    return false;
}

// Every letter lower-case but the title's first character: ‘Stores receipt’.
bool isSentenceCase(const QString &title)
{
    const QStringList words = Characters::words(title);
    for (qsizetype index = 0; index < words.size(); ++index) {
        QStringList characters = graphemes(words[index]);
        if (index == 0 && !characters.isEmpty())
            characters.removeFirst();
        // Digits and punctuation pass; "Stores Receipt" fails at its second "R".
        for (const QString &c : characters)
            if (Characters::isLetter(c) && !Characters::isLowercase(c))
                return false;
    }
    return true;
}

// The sender and the title without the sender's words it opens with, its first character made lower-case.
QString senderInFront(const QString &sender, const QString &title, const QStringList &senderWords)
{
    // At least one word of the title is kept. withSender() comes here when the title lacks the
    // sender's distinctive words, so what is dropped is a generic one: "ZENTEL BANK" and "Bank
    // statement" give "ZENTEL BANK statement".
    QStringList words = Characters::words(title);
    while (words.size() > 1 && senderWords.contains(Classifier::lowered(words.first())))
        words.removeFirst();
    const QString rest = words.join(u' ');
    const QString first = leadingGraphemes(rest, 1);
    return sender + u' ' + Classifier::lowered(first) + rest.sliced(first.size());
}

// The recipient named after a label that fits the cleaned line, or nothing (the next line when the label stands
// alone on its line).
std::optional<QString> recipientAfterLabel(const QStringList &lines, qsizetype index)
{
    const QString lowered = Classifier::lowered(lines[index]);
    // The label must end the line or be followed by a space or colon, so "customers" does not pass
    // for "customer".
    const auto label = std::find_if(recipientLabels().cbegin(), recipientLabels().cend(), [&lowered](const QString &l) {
        return lowered == l || lowered.startsWith(l + u' ') || lowered.startsWith(l + u':');
    });
    if (label == recipientLabels().cend())
        return std::nullopt;
    const QString line = lines[index];
    // The label is measured in characters and cut from the line as printed, not from the lowered
    // copy, so the recipient keeps its capitals. clean() then takes off the colon left in front.
    QString candidate = clean(line.sliced(leadingGraphemes(line, graphemeCount(*label)).size()));
    // A rest of fewer than three characters counts as a label standing alone. On the last line
    // there is nothing to fall back on, and the empty candidate is refused below.
    if (graphemeCount(candidate) < 3)
        candidate = index + 1 < lines.size() ? lines[index + 1] : QString();
    // Numbers and more than six words mark account numbers, addresses and sentences rather than a
    // name.
    if (graphemeCount(candidate) > 2 && Characters::words(candidate).size() <= 6 && !Characters::hasNumeric(candidate))
        return candidate;
    return std::nullopt;
}

// The recipient, then the shorter forms without its company ends: ‘Globex Pvt Ltd’, ‘Globex Pvt’, ‘Globex’.
QStringList recipientForms(const QString &recipient)
{
    QStringList forms{recipient};
    QStringList words = Characters::words(recipient);
    // The first word always stays, even if it is a company end itself. Punctuation is ignored in
    // the comparison, so "Ltd." counts as "ltd".
    while (words.size() > 1 &&
           companyEnds().contains(Characters::trimmed(Classifier::lowered(words.last()), Characters::isPunctuation))) {
        words.removeLast();
        forms.append(words.join(u' '));
    }
    return forms;
}

// A printed word of the text near the name's word `word` (lower case) and the only one so near, in lower case.
std::optional<QString> nearPrintedWord(const QString &word, const QSet<QString> &printed)
{
    const qsizetype length = graphemeCount(word);
    // One edit is allowed up to eight characters, two from nine on.
    const int allowed = length < 9 ? 1 : 2;
    const QString first = leadingGraphemes(word, 1);
    std::optional<QString> found;
    for (const QString &candidate : printed) {
        // The cheap checks come first: two words whose lengths differ by more than the allowed
        // edits cannot be near enough. A word that merely extends the other, such as "invoices"
        // for "invoice", is another form and not a misspelling.
        if (!canonicallyEqual(leadingGraphemes(candidate, 1), first) ||
            std::abs(graphemeCount(candidate) - length) > allowed || candidate.startsWith(word) ||
            word.startsWith(candidate) || distance(candidate, word) > allowed)
            continue;
        // A second near word makes the choice a guess, so none is taken. This also keeps the
        // result independent of the set's unspecified order.
        if (found && *found != candidate)
            return std::nullopt;
        found = candidate;
    }
    return found;
}

// The printed word in the case style of the name's word: capitals, a capital first, or lower case.
QString shapedLike(const QString &printed, const QString &word)
{
    // Capitals are tested first, since a word all in capitals also begins with one.
    if (word == Characters::uppercased(word))
        return Characters::uppercased(printed);
    if (Characters::isUppercase(leadingGraphemes(word, 1))) {
        const QString first = leadingGraphemes(printed, 1);
        return Characters::uppercased(first) + Classifier::lowered(printed.sliced(first.size()));
    }
    return printed;
}

// Corrects one piece of a name from the printed words, which must be lower case; with "Zentel"
// printed, "(Zentol)" becomes "(Zentel)". The piece comes back unchanged when its word is shorter
// than five characters, holds anything but letters, is printed as it stands, or has no single near
// match.
QString respelled(const QString &piece, const QSet<QString> &printed)
{
    const QString word = Characters::trimmed(piece, [](QStringView c) { return !Characters::isLetterOrMark(c); });
    const QStringList characters = graphemes(word);
    if (characters.size() < 5 || !std::all_of(characters.cbegin(), characters.cend(), Characters::isLetter))
        return piece;
    const QString lowered = Classifier::lowered(word);
    if (printed.contains(lowered))
        return piece;
    const std::optional<QString> near = nearPrintedWord(lowered, printed);
    if (!near)
        return piece;
    return QString(piece).replace(word, shapedLike(*near, word));
}

} // namespace

// The order of steps matters: the fallback "document" is chosen before the sender's words are
// removed. A kind of only dropped words gives "ZENTEL document", while "City Water" with "water
// bill" gives "City Water bill". `kind` must be lower case, as kindHeading() returns it.
QString title(const QString &sender, const QString &kind)
{
    QStringList words = Characters::words(kind);
    words.removeIf([](const QString &word) { return droppedKindWords().contains(word); });
    if (words.size() >= 3 && words[0] == u"statement" && words[1] == u"of" && words[2] == u"account")
        words = {u"statement"_s};
    if (words.isEmpty())
        words = {u"document"_s};
    const QStringList senderWords = loweredTextWords(sender);
    words.removeIf([&senderWords](const QString &word) { return senderWords.contains(word); });
    return (QStringList{sender} + words).join(u' ');
}

QString withSender(const QString &title, const FileContent &content, FileCategory category)
{
    if (!namedBySender().contains(category))
        return title;
    // The qualified name is needed: inside its own initializer, plain `sender` would mean this
    // variable and not the function.
    const std::optional<QString> sender = Letterhead::sender(content);
    if (!sender)
        return title;
    const QStringList titleWords = loweredTextWords(title);
    QStringList senderWords = loweredTextWords(*sender);
    // Words are searched for inside the title further down, and one or two letters would turn up
    // in almost any title.
    senderWords.removeIf([](const QString &word) { return graphemeCount(word) < 3; });
    const bool styled = isStyled(*sender);
    const bool eager = styled && !repeatsItself(senderWords);
    // A title led by an article is replaced rather than extended: for "ZENTEL", "The invoice for
    // March" becomes "ZENTEL invoice". This needs a styled sender whose name the title does not
    // already hold.
    if (eager && !titleWords.isEmpty() && articles().contains(titleWords.first()) &&
        !Classifier::plain(title).contains(Classifier::plain(*sender))) {
        const auto noun = std::find_if(titleWords.cbegin(), titleWords.cend(),
                                       [](const QString &word) { return kindNouns().contains(word); });
        if (noun != titleWords.cend())
            return *sender + u' ' + *noun;
    }
    // Generic words do not prove that the title names the sender: "Bank statement" does not show
    // "Zentel Bank". They are used only when the name has no others.
    QStringList distinctive = senderWords;
    distinctive.removeIf([](const QString &word) {
        return kindNouns().contains(word) || kindQualifiers().contains(word) || companyEnds().contains(word);
    });
    const QString loweredTitle = Classifier::lowered(title);
    const QStringList &shown = distinctive.isEmpty() ? senderWords : distinctive;
    if (std::any_of(shown.cbegin(), shown.cend(),
                    [&loweredTitle](const QString &w) { return loweredTitle.contains(w); }))
        return title;
    // Must stay ahead of the calls to first() and last() below, which need a non-empty list.
    if (titleWords.isEmpty())
        return title;
    // With a styled sender, a sentence-case title ending in a kind noun also gets the name:
    // "Monthly invoice" becomes "ZENTEL monthly invoice". Any other title must open with a kind
    // word.
    const bool sentence =
        eager && titleWords.size() >= 2 && kindNouns().contains(titleWords.last()) && isSentenceCase(title);
    const QString &opening = titleWords.first();
    if (kindNouns().contains(opening) || kindQualifiers().contains(opening) || sentence)
        return senderInFront(*sender, title, senderWords);
    return title;
}

std::optional<QString> billedTo(const FileContent &content)
{
    QStringList lines = Classifier::lines(content.text, 40);
    // All lines are cleaned before the search, because recipientAfterLabel() may also read the
    // line after the label.
    for (QString &line : lines)
        line = clean(line);
    // A label without a usable recipient does not end the search; later lines are still tried.
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (auto recipient = recipientAfterLabel(lines, index))
            return recipient;
    }
    return std::nullopt;
}

QString withoutRecipient(const QString &title, const FileContent &content)
{
    const std::optional<QString> recipient = billedTo(content);
    if (!recipient)
        return title;
    // The longest form goes first. Starting with "Globex" would leave "Pvt Ltd" behind in the
    // title.
    for (const QString &form : recipientForms(*recipient)) {
        // A joining word or sign is required, so a recipient that opens the title stays. The
        // lookahead stops a match inside a longer word and leaves the following space: "Invoice to
        // Globex March" becomes "Invoice March".
        const Regex joined(u"\\s+(?:to|and|for|-|–|—|x|&)\\s+"_s + Regex::escaped(form) + u"\\.?(?=\\s|$)"_s,
                           Regex::caseInsensitive);
        const std::optional<Regex::Match> match = joined.firstMatch(title);
        if (!match)
            continue;
        const Regex::Range whole = match->ranges.first();
        const QString rest = Characters::trimmedOfWhitespace(QString(title).remove(whole.start, whole.length));
        // The first form that matches decides; if removing it leaves fewer than three characters,
        // the title stays whole.
        return graphemeCount(rest) > 2 ? rest : title;
    }
    return title;
}

QString spelledAsPrinted(const QString &name, const QString &text)
{
    QSet<QString> printed;
    for (const QString &word :
         Characters::runs(text, [](QStringView c) { return c == u"'" || c == u"&" || Characters::isLetter(c); })) {
        // Four characters are enough: respelled() corrects words from five characters up, and a
        // word of five may differ by one.
        if (graphemeCount(word) > 3)
            printed.insert(Classifier::lowered(word));
    }
    // Splitting and joining at each single space keeps the name's spacing, as empty pieces pass
    // through unchanged.
    QStringList pieces = name.split(u' ');
    for (QString &piece : pieces)
        piece = respelled(piece, printed);
    return pieces.join(u' ');
}

// Counts the insertions, deletions and substitutions that turn one text into the other, by
// characters in canonical form, so composed and decomposed accents are equal. "zentol" and
// "zentel" are 1 apart; two swapped neighbours, as in "zentle", cost 2.
int distance(const QString &a, const QString &b)
{
    QStringList left = graphemes(a);
    QStringList right = graphemes(b);
    for (QStringList *characters : {&left, &right})
        for (QString &c : *characters)
            c = canonicalForm(c);
    // Two rows of the edit table suffice, as each cell needs only its left, upper and upper-left
    // neighbours. The first row is the cost of building each beginning of `b` from nothing.
    std::vector<int> previous(right.size() + 1);
    std::vector<int> current(right.size() + 1);
    for (qsizetype column = 0; column <= right.size(); ++column)
        previous[column] = int(column);
    for (qsizetype row = 1; row <= left.size(); ++row) {
        current[0] = int(row);
        for (qsizetype column = 1; column <= right.size(); ++column) {
            const int substitution = previous[column - 1] + (left[row - 1] == right[column - 1] ? 0 : 1);
            current[column] = std::min({previous[column] + 1, current[column - 1] + 1, substitution});
        }
        // After the swap the finished row is in `previous`, which is why the result is read there.
        // With an empty `a` the loop never runs and the result is the length of `b`.
        std::swap(previous, current);
    }
    return previous[right.size()];
}

} // namespace pellam::Letterhead
