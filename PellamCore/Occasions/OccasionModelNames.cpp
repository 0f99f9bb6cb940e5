// Asking the language model for an occasion's name and testing the answer against what the pictures hold.
#include "Occasions/OccasionModelNames.h"

#include "Async/WithTimeout.h"
#include "Foundation/Logging.h"
#include "Foundation/Regex.h"
#include "Foundation/SafeNames.h"
#include "Foundation/UnicodeText.h"
#include "LanguageModel/AppleIntelligence.h"
#include "LanguageModel/SentenceRule.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::OccasionModelNames {
namespace {

// Lets the language model propose an occasion name and takes it over only after testing it.
// named() gathers text lines and labels from the moments, sends them with the kind's title under a
// time limit, and gives the answer to trusted() together with the same lines and labels, so the
// test rests on what the model was shown. trusted() cleans and measures the answer, checks it word
// by word and evens out its capitals. A failure at any step leaves the occasion as it came.
constexpr qsizetype mostLines = 8;
constexpr qsizetype shortestLine = 3;
constexpr qsizetype mostLabels = 8;
constexpr qsizetype shortestName = 3;
constexpr qsizetype longestName = 40;

// Entries must be lower case, because supported() and shaped() look words up in lower case.
const QStringList &ordinaryWords()
{
    static const QStringList words{
        u"the"_s,    u"and"_s,      u"of"_s,      u"at"_s,      u"in"_s,          u"a"_s,
        u"party"_s,  u"day"_s,      u"night"_s,   u"trip"_s,    u"celebration"_s, u"with"_s,
        u"family"_s, u"friends"_s,  u"evening"_s, u"weekend"_s, u"holiday"_s,     u"dinner"_s,
        u"beach"_s,  u"mountain"_s, u"city"_s,    u"ski"_s,
    };
    return words;
}

QSet<QString> allowedWords(OccasionKind kind, const QStringList &shown)
{
    QSet<QString> allowed(ordinaryWords().begin(), ordinaryWords().end());
    for (const QString &word : kind.title().toLower().split(u' ', Qt::SkipEmptyParts))
        allowed.insert(word);
    // Labels count word by word, so "birthday cake" allows "Birthday" and "Cake" each on its own.
    for (const QString &label : shown) {
        for (const QString &word : label.toLower().split(u' ', Qt::SkipEmptyParts))
            allowed.insert(word);
    }
    return allowed;
}

// Strips both ends only; punctuation inside a word stays, and a word of nothing but punctuation
// becomes empty.
QString trimmedPunctuation(const QString &word)
{
    qsizetype from = 0;
    qsizetype to = word.size();
    while (from < to && word[from].isPunct())
        ++from;
    while (to > from && word[to - 1].isPunct())
        --to;
    return word.mid(from, to - from);
}

bool holdsDigit(const QString &text)
{
    // Works on whole code points, so decimal digits of other scripts count too, even those stored
    // as two UTF-16 units.
    const QList<uint> scalars = text.toUcs4();
    return std::any_of(scalars.begin(), scalars.end(), [](uint scalar) { return QChar::isDigit(char32_t(scalar)); });
}

bool startsUpper(const QString &word)
{
    // Two UTF-16 units are enough for one code point outside the basic plane; only the first code
    // point is looked at.
    const QList<uint> scalars = word.left(2).toUcs4();
    return !scalars.isEmpty() && QChar::category(char32_t(scalars.first())) == QChar::Letter_Uppercase;
}

// A capitalised word passes when it is an allowed word or written in the pictures; others need nothing.
bool supported(const QString &word, const QSet<QString> &allowed, const QString &words)
{
    static const Regex possessive(u"['’]s$"_s);
    // The possessive ending goes first, so "Harbour's" is looked up as "Harbour", the form a sign
    // or label is likelier to hold.
    const QString bare = trimmedPunctuation(possessive.replacing(word, QString()));
    if (bare.isEmpty() || !startsUpper(bare))
        return true;
    // Allowed words must match whole, while the picture text is searched for the letters anywhere:
    // "Lake" is borne out by "LAKESIDE CAFE".
    return allowed.contains(bare.toLower()) || words.contains(bare, Qt::CaseInsensitive);
}

QString shaped(const QString &name, const QSet<QString> &allowed)
{
    QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    // Starts at the second word, as the first gets a capital below. Only allowed words are
    // lowered; others, such as place names found in the pictures, keep their case.
    for (qsizetype index = 1; index < words.size(); ++index) {
        if (allowed.contains(trimmedPunctuation(words[index]).toLower()))
            words[index] = words[index].toLower();
    }
    QString joined = words.join(u' ');
    if (!joined.isEmpty())
        joined = leadingGraphemes(joined, 1).toUpper() + joined.mid(leadingGraphemes(joined, 1).size());
    return joined;
}

} // namespace

QString wordsRead(const QList<Moment> &moments)
{
    QStringList taken;
    for (const Moment &moment : moments) {
        for (const QString &line : moment.text.split(u'\n', Qt::SkipEmptyParts)) {
            // Tested before a line is added, so the eighth line is kept and the next one ends both
            // loops.
            if (taken.size() >= mostLines)
                return taken.join(u'\n');
            if (graphemeCount(line) >= shortestLine && !taken.contains(line))
                taken.append(line);
        }
    }
    return taken.join(u'\n');
}

QStringList labelsShown(const QList<Moment> &moments)
{
    QStringList order;
    QHash<QString, int> counts;
    for (const Moment &moment : moments) {
        for (const QString &label : moment.labels) {
            const QString lowered = label.toLower();
            // A missing count starts at 0, so a label joins `order` at its first sight only, while
            // each later sight still raises its count.
            if (counts[lowered]++ == 0)
                order.append(lowered);
        }
    }
    // The sort must be stable, or labels with equal counts would lose their order of first sight.
    std::stable_sort(order.begin(), order.end(),
                     [&](const QString &a, const QString &b) { return counts.value(a) > counts.value(b); });
    return order.mid(0, mostLabels);
}

// With kind birthday and "LAKESIDE CAFE" among the words, "Lakeside Birthday" passes: the first
// word is in the text, the second in the kind's title, and shaped() makes it "Lakeside birthday".
// "Lakeside Wedding" is refused unless a label or the text holds "wedding".
std::optional<QString> trusted(const QString &answer, OccasionKind kind, const QString &words, const QStringList &shown)
{
    const QString name = SafeNames::sanitize(SafeNames::trimmed(answer, u"\"'“”."));
    const qsizetype length = graphemeCount(name);
    if (length < shortestName || length > longestName || holdsDigit(name))
        return std::nullopt;
    const QSet<QString> allowed = allowedWords(kind, shown);
    const QStringList pieces = name.split(u' ', Qt::SkipEmptyParts);
    const bool all =
        std::all_of(pieces.begin(), pieces.end(), [&](const QString &word) { return supported(word, allowed, words); });
    if (!all)
        return std::nullopt;
    return shaped(name, allowed);
}

QCoro::Task<Occasion> named(Occasion occasion, QList<Moment> moments, bool modelAllowed, double limitSeconds)
{
    // Comes before the text is gathered, so without permission or a ready model nothing is read
    // from the moments.
    if (!modelAllowed || AppleIntelligence::status() != AppleIntelligence::Status::ready)
        co_return occasion;
    const QString words = wordsRead(moments);
    const QStringList shown = labelsShown(moments);
    const QString kind = occasion.kind.title();
    QString answer;
    // The await must stay inside the try block: whatever the request throws surfaces here and ends
    // in the unchanged occasion.
    try {
        answer = co_await withTimeout(
            limitSeconds, [kind, shown, words](CancelToken) { return SentenceRule::occasionName(kind, shown, words); });
    } catch (const std::exception &error) {
        qCInfo(logLanguageModel) << "No model name for an occasion:" << error.what();
        co_return occasion;
    } catch (...) {
        co_return occasion;
    }
    // Only the name changes, but it takes part in equality and hashing, so a renamed occasion no
    // longer equals the one passed in.
    if (const auto name = trusted(answer, occasion.kind, words, shown))
        occasion.name = *name;
    co_return occasion;
}

} // namespace pellam::OccasionModelNames
