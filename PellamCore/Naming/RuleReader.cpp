// The phrase patterns of rules in plain words, and the model as their fallback.
#include "Naming/RuleReader.h"

#include "Async/WithTimeout.h"
#include "Foundation/Logging.h"
#include "Foundation/Regex.h"
#include "Foundation/SafeNames.h"
#include "LanguageModel/SentenceRule.h"
#include "Platform/SystemLanguageModel.h"

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace pellam::RuleReader {
namespace {

// Matched against the start of the lower-cased sentence. The blank at the end of each phrase makes
// it match whole words and is cut off together with it.
constexpr std::array keepNameOpeners = {u"don't rename ",      u"dont rename ",   u"do not rename ",   u"never rename ",
                                        u"keep the names of ", u"keep names of ", u"keep the name of "};
constexpr std::array leaveAloneOpeners = {u"never touch ",  u"never move ", u"don't touch ", u"dont touch ",
                                          u"do not touch ", u"don't move ", u"dont move ",   u"do not move ",
                                          u"ignore ",       u"skip ",       u"leave "};
constexpr std::array moveVerbs = {u"put ", u"move ", u"send ", u"file ", u"sort ", u"keep "};
// Tried in this order, whatever their position in the sentence. The forms with "the" stand before
// their shorter ones, or "in the Taxes" would give a folder called "the Taxes".
constexpr std::array connectors = {u" into the ", u" into ",  u" in the ",  u" in ",    u" to the ",
                                   u" to ",       u" under ", u" go into ", u" go in ", u" go to "};
constexpr std::array placeWords = {u"desktop", u"downloads", u"documents"};
constexpr QStringView quotes = u"\"“”'’";

// Lower case one UTF-16 unit at a time, so that every position in it is the same position in the original.
QString lowerInPlace(const QString &text)
{
    QString lower = text;
    for (QChar &unit : lower)
        unit = unit.toLower();
    return lower;
}

template <std::size_t N>
std::optional<QStringView> opener(const QString &lower, const std::array<const char16_t *, N> &list)
{
    // Returns the phrase itself, so that the caller can cut its length from the sentence and tell
    // which one matched.
    for (const char16_t *phrase : list) {
        if (lower.startsWith(QStringView(phrase)))
            return QStringView(phrase);
    }
    return std::nullopt;
}

// The text without the characters at either end for which `drop` holds.
template <typename Drop> QString trimmedWhere(QStringView text, Drop drop)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && drop(text[start]))
        ++start;
    while (end > start && drop(text[end - 1]))
        --end;
    return text.sliced(start, end - start).toString();
}

QString withoutOpeners(QString text)
{
    // Each word is taken off once, in this order, so "Please always move" becomes "move".
    for (const QStringView word : {QStringView(u"please "), QStringView(u"always ")}) {
        if (lowerInPlace(text).startsWith(word))
            text.remove(0, word.size());
    }
    return text;
}

// Strips the everyday words around a folder's name: "my Taxes folder" becomes "Taxes". The article
// is matched in lower case only, so a folder called "A Levels" keeps its first letter.
QString cleanFolder(QString folder)
{
    folder = SafeNames::trimmed(folder, u" \t");
    if (folder.startsWith(u"my "_s, Qt::CaseInsensitive))
        folder.remove(0, 3);
    if (folder.startsWith(u"a "_s))
        folder.remove(0, 2);
    if (folder.endsWith(u" folder"_s, Qt::CaseInsensitive))
        folder.chop(7);
    return folder;
}

// Splits a sentence into what to move and where to. For "put invoices in the Taxes folder" the
// verb gives offset 4 and " in the " is found 8 further on. The subject is then the 8 characters
// from 4, "invoices", and the folder starts at 4 + 8 + 8 = 20, which cleanFolder() shortens to
// "Taxes". Without an opening verb, the sentence must contain "go" or "goes".
std::optional<Rule> readMove(const QString &sentence, const QString &lower)
{
    qsizetype offset = 0;
    if (const auto verb = opener(lower, moveVerbs))
        offset = verb->size();
    else if (!lower.contains(u" go "_s) && !lower.contains(u" goes "_s))
        return std::nullopt;

    const QStringView search = QStringView(lower).sliced(offset);
    for (const char16_t *phrase : connectors) {
        const QStringView connector(phrase);
        // The last occurrence is taken, so a connector repeated earlier in the sentence stays part
        // of the subject.
        const qsizetype at = search.lastIndexOf(connector);
        if (at < 0)
            continue;
        // "invoices go into Taxes" is split at " into ", which leaves "invoices go"; the verb has
        // to come off before the subject is read.
        static const Regex goesAtEnd(u"\\s+(go|goes)$"_s, Regex::caseInsensitive);
        const QString subject = goesAtEnd.replacing(sentence.mid(offset, at), QString());
        const QString folder = cleanFolder(sentence.mid(offset + at + connector.size()));
        if (folder.isEmpty() || SafeNames::trimmed(subject, u" \t").isEmpty())
            return std::nullopt;
        return rule(sentence, subject, Rule::Action::move, folder);
    }
    return std::nullopt;
}

} // namespace

// Tries the patterns from the most specific to the loosest. Keeping names comes before moving,
// because "keep the names of" also begins with the move verb "keep ". An empty answer means that
// no pattern fits, and understand() may then ask the model.
std::optional<Rule> read(const QString &sentence)
{
    const QString text =
        withoutOpeners(trimmedWhere(sentence, [](QChar c) { return c.isSpace() || c == u'.' || c == u'!'; }));
    // The openers are fixed phrases, so "don't ever rename" must become "don't rename" before they
    // are compared.
    static const Regex ever(u"\\b(ever|ever again)\\b ?"_s, Regex::caseInsensitive);
    const QString spoken = ever.replacing(text, QString());
    if (spoken.isEmpty())
        return std::nullopt;

    const QString lower = lowerInPlace(spoken);
    if (const auto phrase = opener(lower, keepNameOpeners))
        return rule(spoken, spoken.sliced(phrase->size()), Rule::Action::keepName, QString());
    if (const auto phrase = opener(lower, leaveAloneOpeners)) {
        QString subject = spoken.sliced(phrase->size());
        // "leave" counts only together with a closing "alone", which is cut off too. A sentence
        // such as "leave invoices in Taxes" gives nothing here rather than being read as a move.
        if (*phrase == u"leave ") {
            if (!subject.endsWith(u" alone"_s, Qt::CaseInsensitive))
                return std::nullopt;
            subject.chop(6);
        }
        return rule(spoken, subject, Rule::Action::leaveAlone, QString());
    }
    return readMove(spoken, lower);
}

// Sorts the words of the subject into places, kinds, extensions and remaining words. Places are
// taken out first, so the second loop doesn't see them.
std::optional<Rule> rule(const QString &sentence, const QString &about, Rule::Action action, const QString &folder)
{
    QStringList pieces = QString(about).replace(u',', u' ').split(u' ', Qt::SkipEmptyParts);

    QStringList places;
    // Runs backwards so that removing a piece doesn't shift those still to be visited, and the
    // word before a place is still there to be checked. Prepending restores the spoken order.
    for (qsizetype index = pieces.size() - 1; index >= 0; --index) {
        const QString lower = pieces[index].toLower();
        if (std::find(placeWords.begin(), placeWords.end(), QStringView(lower)) == placeWords.end())
            continue;
        // "tax documents" names tax papers, not the Documents folder: after a kind, a place word that is also a kind
        // only ends the kind's name.
        const bool endsKind = index > 0 && kindWords().contains(lower) &&
                              kindWords().contains(SafeNames::trimmed(pieces[index - 1].toLower(), quotes));
        if (!endsKind)
            places.prepend(lower.left(1).toUpper() + lower.sliced(1));
        pieces.removeAt(index);
    }

    QSet<FileCategory> kinds;
    QStringList words;
    QStringList extensions;
    for (const QString &piece : std::as_const(pieces)) {
        QString word = SafeNames::trimmed(piece.toLower(), quotes);
        if (word.isEmpty() || ignored().contains(word))
            continue;
        // One word may stand for several categories, hence the union. A kind word is used up here
        // and isn't looked up as an extension.
        if (const auto found = kindWords().constFind(word); found != kindWords().constEnd()) {
            kinds.unite(*found);
            continue;
        }
        if (word.startsWith(u'.'))
            word.remove(0, 1);
        // The lookup uses the lower-cased word without its dot, while a word that is no extension
        // is kept in the case it was written in.
        if (const auto found = extensionWords().constFind(word); found != extensionWords().constEnd())
            extensions.append(*found);
        else
            words.append(SafeNames::trimmed(piece, quotes));
    }

    // With a kind or a remaining word, up to two such words are accepted; three suggest a sentence
    // the patterns didn't grasp. With neither, an extension or a place must narrow the rule, or it
    // would apply to nothing in particular.
    const bool names = !kinds.isEmpty() || !words.isEmpty();
    if (names ? words.size() > 2 : extensions.isEmpty() && places.isEmpty())
        return std::nullopt;
    return Rule(sentence, kinds, words, extensions, places, action, folder);
}

// The patterns come first and the model is asked only when they find nothing and it is available.
// The sentence is taken by value because the coroutine may outlast the caller's string.
QCoro::Task<std::optional<Rule>> understand(QString sentence)
{
    if (auto patterns = read(sentence))
        co_return patterns;
    if (!SystemLanguageModel::current().available)
        co_return std::nullopt;
    const QString trimmed = sentence.trimmed();
    try {
        // Awaited inside the try, so that a timeout or an error from the model is caught here and
        // ends as no rule instead of reaching the caller.
        co_return co_await withTimeout(modelSeconds, [trimmed](CancelToken) { return SentenceRule::rule(trimmed); });
    } catch (const std::exception &error) {
        qCInfo(logNaming) << "Rule sentence not read by the language model:" << error.what();
    } catch (...) {
        qCInfo(logNaming) << "Rule sentence not read by the language model: an unknown error";
    }
    co_return std::nullopt;
}

} // namespace pellam::RuleReader
