// Titles from transcripts: the announcement patterns and the cleaning of the phrase they catch.
#include "Naming/SpokenTitle.h"

#include "Foundation/Logging.h"
#include "Foundation/Regex.h"

#include <QList>
#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

namespace pellam::SpokenTitle {

namespace {

// Finds the phrase with which a speaker announces a topic and trims it into a title. title() cuts
// the transcript to its opening, runs the compiled patterns over it in list order and hands the
// first group of a match to cleaned(); the first phrase that passes ends the search. The word sets
// and patterns are function-local statics, built on first use and then only read, so concurrent
// callers can share them.
constexpr int lookedAtCharacters = 700;
constexpr qsizetype mostWords = 7;
constexpr int fewestLetters = 4;

// The first `count` characters as the user sees them (grapheme clusters), never cutting one in two.
QString firstCharacters(const QString &text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (seen < count) {
        // A text with fewer than `count` clusters runs out of boundaries and is returned whole; an
        // empty one does so at once.
        if (finder.toNextBoundary() < 0)
            return text;
        ++seen;
    }
    return text.left(finder.position());
}

int letterCount(const QString &text)
{
    int letters = 0;
    // Going by code points counts a letter stored as a surrogate pair once. Digits and spaces add
    // nothing: "Q3 KPI" has 4 letters and is long enough, "Q3 AI" has 3 and is not.
    for (const char32_t codePoint : text.toUcs4()) {
        if (QChar::isLetter(codePoint))
            ++letters;
    }
    return letters;
}

// The first code point upper-cased (it may grow, as "ß" does), the rest as spoken.
QString withCapitalStart(const QString &text)
{
    // A letter outside the basic plane takes two UTF-16 units, and upper-casing the first unit
    // alone would leave it unchanged. The size test comes first, so at(0) isn't reached on an
    // empty text.
    const qsizetype firstLength = text.size() > 1 && text.at(0).isHighSurrogate() ? 2 : 1;
    return text.left(firstLength).toUpper() + text.mid(firstLength);
}

// Compiled once. A pattern that does not compile is left out with one line in the log; "." never crosses a line
// break of any kind.
const QList<Regex> &compiledPatterns()
{
    static const QList<Regex> compiled = [] {
        QList<Regex> result;
        for (const QString &source : patterns()) {
            Regex expression(source, Regex::caseInsensitive);
            if (!expression.isValid()) {
                qCWarning(logNaming) << "spoken title pattern skipped:" << expression.errorText();
                continue;
            }
            result.append(std::move(expression));
        }
        return result;
    }();
    return compiled;
}

} // namespace

const QSet<QString> &looseEnds()
{
    static const QSet<QString> words{u"and"_s,  u"or"_s, u"the"_s, u"a"_s,  u"an"_s, u"of"_s,   u"to"_s,    u"for"_s,
                                     u"with"_s, u"in"_s, u"on"_s,  u"at"_s, u"so"_s, u"then"_s, u"which"_s, u"that"_s};
    return words;
}

const QSet<QString> &leadingWords()
{
    static const QSet<QString> words{u"the"_s, u"a"_s, u"an"_s, u"our"_s, u"this"_s, u"some"_s};
    return words;
}

const QSet<QString> &notTopics()
{
    // Compared with a whole cleaned phrase. "my" is not among the leading words and stays in
    // place, so "my channel" needs its own entry beside "channel".
    static const QSet<QString> phrases{u"my channel"_s, u"channel"_s, u"my vlog"_s, u"vlog"_s,     u"video"_s,
                                       u"my video"_s,   u"show"_s,    u"stream"_s,  u"everyone"_s, u"everybody"_s,
                                       u"you all"_s,    u"team"_s,    u"call"_s,    u"meeting"_s,  u"session"_s,
                                       u"class"_s,      u"lesson"_s,  u"today"_s,   u"week"_s,     u"part"_s};
    return phrases;
}

const QStringList &patterns()
{
    // The capture is lazy and stops at the first of . , ! ? ; so "welcome to bread, butter and
    // jam" gives "bread". A long stretch without such a mark is caught whole and then fails the
    // word limit in cleaned().
    static const QStringList sources{
        uR"(\b(?:today|in this (?:video|lesson|lecture|session|class|talk|tutorial|webinar|episode))\b,? (?:we are|we're|we will|we'll|i am|i'm|i will|i'll|we|i) (?:be |going to |gonna )?(?:learning about|learning|talking about|discussing|covering|looking at|going over|going through|reviewing|studying|show you how to|showing you how to|learn about|learn|talk about|discuss|cover|look at|go over|go through|review)\s+(.+?)(?:[.,!?;]|$))"_s,
        uR"(\b(?:let's|let us) (?:get started|begin|start|kick off|kick things off)(?: with| on)? (?:the |our |this |today's )?(.+?)(?:[.,!?;]|$))"_s,
        uR"(\b(?:thanks|thank you)(?:,)?(?: so much)?(?: everyone| all| everybody| guys| team)? for (?:joining|coming to|attending|being at) (?:the |our |this |today's )?(.+?)(?:[.,!?;]|$))"_s,
        uR"(\bwelcome (?:back )?to (?:the |our |this |today's )?(.+?)(?:[.,!?;]|$))"_s,
    };
    return sources;
}

std::optional<QString> title(const QString &transcript)
{
    if (transcript.isEmpty())
        return std::nullopt;
    const QString opening = firstCharacters(transcript, lookedAtCharacters);
    // Pattern order outranks spoken order: in "Welcome back to my channel. Today we're talking
    // about sourdough starters." the first pattern already gives "Sourdough starters", and the
    // welcome is not tried.
    for (const Regex &pattern : compiledPatterns()) {
        for (const Regex::Match &match : pattern.matches(opening)) {
            if (auto found = cleaned(match.captured(opening, 1)))
                return found;
        }
    }
    return std::nullopt;
}

std::optional<QString> cleaned(const QString &phrase)
{
    QStringList words = phrase.split(u' ', Qt::SkipEmptyParts);
    // Repeats until a word holds, since loose ends pile up: "the basics of budgeting and then"
    // loses "then", then "and", and the next loop takes "the", leaving "Basics of budgeting".
    // Either loop may empty the list.
    while (!words.isEmpty() && looseEnds().contains(words.last().toLower()))
        words.removeLast();
    while (!words.isEmpty() && leadingWords().contains(words.first().toLower()))
        words.removeFirst();
    const QString joined = words.join(u' ');
    // The limits judge what trimming left, so a phrase caught with nine words can still pass with
    // seven.
    if (words.isEmpty() || words.size() > mostWords || letterCount(joined) < fewestLetters ||
        notTopics().contains(joined.toLower()))
        return std::nullopt;
    return withCapitalStart(joined);
}

} // namespace pellam::SpokenTitle
