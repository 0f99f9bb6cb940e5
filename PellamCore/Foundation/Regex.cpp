// ICU regular expressions over QString: both are UTF-16, so offsets carry over unchanged.
#include "Foundation/Regex.h"

#include "Foundation/IcuText.h"
#include "Foundation/Logging.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Compiles a pattern once in the constructor and runs it over QString text, turning ICU's matcher
// results into lists of start and length. The searching methods return early when no pattern was
// compiled, then make a fresh matcher, so no search state is kept between calls. One status runs
// through each search: ICU does nothing more once it holds a failure, so it can be looked at after
// the work. A failure then leaves firstMatch with no match and replacing with the unchanged text,
// while matches and matchesAt keep what they had found before it.
QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

uint32_t icuFlags(Regex::Options options)
{
    uint32_t flags = 0;
    if (options & Regex::caseInsensitive)
        flags |= UREGEX_CASE_INSENSITIVE;
    if (options & Regex::allowCommentsAndWhitespace)
        flags |= UREGEX_COMMENTS;
    if (options & Regex::ignoreMetacharacters)
        flags |= UREGEX_LITERAL;
    if (options & Regex::dotMatchesLineSeparators)
        flags |= UREGEX_DOTALL;
    if (options & Regex::anchorsMatchLines)
        flags |= UREGEX_MULTILINE;
    if (options & Regex::useUnixLineSeparators)
        flags |= UREGEX_UNIX_LINES;
    if (options & Regex::useUnicodeWordBoundaries)
        flags |= UREGEX_UWORD;
    return flags;
}

Regex::Match matchOf(const icu::RegexMatcher &matcher)
{
    Regex::Match match;
    // groupCount() leaves out the whole match, which is group 0, so the loop includes the upper
    // bound: two capture groups give three ranges.
    for (int32_t group = 0; group <= matcher.groupCount(); ++group) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t start = matcher.start(group, status);
        const int32_t end = matcher.end(group, status);
        // ICU reports start -1 for a group that took no part. "(a)|(b)" on "b" gives {0, 1}, {-1,
        // 0} and {0, 1}, so group numbers stay equal to list positions.
        match.ranges.append(U_SUCCESS(status) && start >= 0 ? Regex::Range{start, end - start} : Regex::Range{});
    }
    return match;
}

// ICU gives up on a hostile text when it reaches its stack or time limit; the text then counts as not matching.
void logFailure(const icu::RegexPattern &pattern, UErrorCode status)
{
    qCWarning(logFoundation) << "Regular expression" << fromIcu(pattern.pattern())
                             << "gave up on a text:" << u_errorName(status);
}

} // namespace

QString Regex::Match::captured(const QString &text, int group) const
{
    // The ranges hold offsets only, so `text` must be the one that was searched. A group number
    // the pattern doesn't have gives the same empty answer as a group that took no part.
    if (group < 0 || group >= ranges.size() || ranges[group].start < 0)
        return {};
    return text.mid(ranges[group].start, ranges[group].length);
}

Regex::Regex(const QString &pattern, Options options)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(aliasOf(pattern), icuFlags(options), parseError, status));
    // On failure m_pattern stays null, which is what isValid() and the early returns of the
    // searches test.
    if (U_FAILURE(status))
        m_error = QString::fromLatin1(u_errorName(status));
    else
        m_pattern = std::move(compiled);
}

Regex::~Regex() = default;
// Copies share one compiled pattern; it is held as const, so no copy can change it for another.
Regex::Regex(const Regex &) = default;
Regex &Regex::operator=(const Regex &) = default;

std::optional<Regex::Match> Regex::firstMatch(const QString &text, qsizetype from) const
{
    // An offset equal to the text's size is let through, because a pattern such as "$" can still
    // match the empty end.
    if (!m_pattern || from < 0 || from > text.size())
        return std::nullopt;
    const icu::UnicodeString input = aliasOf(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(input, status));
    // find() with an offset resets the matcher and searches from there within the whole input, so
    // the ranges still count from the beginning of the text.
    const bool found = U_SUCCESS(status) && matcher->find(int64_t(from), status);
    if (U_FAILURE(status)) {
        logFailure(*m_pattern, status);
        return std::nullopt;
    }
    return found ? std::optional(matchOf(*matcher)) : std::nullopt;
}

QList<Regex::Match> Regex::matches(const QString &text) const
{
    QList<Match> found;
    if (!m_pattern)
        return found;
    const icu::UnicodeString input = aliasOf(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(input, status));
    // ICU's find() steps forward by itself after an empty match, so patterns that match nothing
    // but a position still end the loop.
    while (U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status))
        found.append(matchOf(*matcher));
    if (U_FAILURE(status))
        logFailure(*m_pattern, status);
    return found;
}

QList<Regex::Match> Regex::matchesAt(const QString &text, const QList<qsizetype> &starts) const
{
    QList<Match> found;
    if (!m_pattern || starts.isEmpty())
        return found;
    const icu::UnicodeString input = aliasOf(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(input, status));
    // The lowest offset at which the next match may begin.
    qsizetype next = 0;
    for (const qsizetype start : starts) {
        if (U_FAILURE(status) || start < next || start > text.size())
            continue;
        // lookingAt() needs the match to begin exactly at `start` but not to reach the end of the
        // text.
        if (matcher->lookingAt(int64_t(start), status) && U_SUCCESS(status)) {
            found.append(matchOf(*matcher));
            // A match over 4 to 9 sets this to 9, so a start at 6 is passed over and one at 9 is
            // tried. An empty match at 4 gives 5, so a repeated 4 isn't matched twice.
            next = qMax(start + 1, qsizetype(matcher->end(status)));
        }
    }
    if (U_FAILURE(status))
        logFailure(*m_pattern, status);
    return found;
}

QString Regex::replacing(const QString &text, const QString &replacement) const
{
    if (!m_pattern)
        return text;
    const icu::UnicodeString input = aliasOf(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(input, status));
    const icu::UnicodeString result = U_SUCCESS(status) ? matcher->replaceAll(aliasOf(replacement), status) : input;
    if (U_FAILURE(status)) {
        logFailure(*m_pattern, status);
        return text;
    }
    return fromIcu(result);
}

QString Regex::escaped(const QString &text)
{
    static const QString special = u"\\^$.|?*+()[]{}-/#&~ "_s;
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (special.contains(c))
            out.append(u'\\');
        out.append(c);
    }
    return out;
}

} // namespace pellam
