// Subjects of study papers: cut at separators, drop paper words, numbers and codes, keep four words.
#include "Insights/StudySubject.h"

#include "Foundation/Regex.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Insights {
namespace {

constexpr qsizetype mostWords = 4;
constexpr qsizetype longestAbbreviation = 5;

// The paper words and the Roman numerals up to six, asked together with one look-up.
const QSet<QString> &droppedWords()
{
    static const QSet<QString> words =
        studyWords() + QSet<QString>{u"i"_s, u"ii"_s, u"iii"_s, u"iv"_s, u"v"_s, u"vi"_s};
    return words;
}

// The word in lower case; plain lower-case words come back shared, without a copy.
QString lowered(const QString &word)
{
    const bool plain =
        std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.unicode() < 0x80 && !c.isUpper(); });
    return plain ? word : word.toLower();
}

const QSet<QString> &connectingWords()
{
    static const QSet<QString> words{u"and"_s, u"of"_s, u"for"_s, u"the"_s, u"on"_s, u"in"_s, u"to"_s};
    return words;
}

// "3", "3rd", "no.4", "#2", "q5", "12." and course codes such as "cs101" or "bio22a", in lower case: the two
// expressions as one alternation, so that a word costs one matcher.
bool isNumberOrCode(const QString &lowered)
{
    // Both need a digit and only match letters a to z, digits, "." and "#" (surrogates may pair into digits): most
    // words skip the costly matcher.
    const auto plain = [](QChar c) {
        return (c >= u'a' && c <= u'z') || c.isDigit() || c.isSurrogate() || c == u'.' || c == u'#';
    };
    if (std::none_of(lowered.cbegin(), lowered.cend(), [](QChar c) { return c.isDigit() || c.isSurrogate(); }) ||
        !std::all_of(lowered.cbegin(), lowered.cend(), plain))
        return false;
    static const Regex numberOrCode(u"^(q|no\\.?|#)?\\d+(st|nd|rd|th)?\\.?$|^[a-z]{2,4}\\d{2,4}[a-z]?$"_s);
    return numberOrCode.contains(lowered);
}

bool isSubjectWord(const QString &word)
{
    const QString lower = lowered(word);
    return !droppedWords().contains(lower) && !isNumberOrCode(lower);
}

// The part of the title before the first of each separator in turn.
QString cutAtSeparators(QString title)
{
    for (const QString &separator : {u" - "_s, u": "_s, u" – "_s, u"("_s, u","_s}) {
        const qsizetype at = title.indexOf(separator);
        if (at >= 0)
            title.truncate(at);
    }
    return title;
}

bool isAbbreviation(const QString &word)
{
    return word.size() > 1 && word.size() <= longestAbbreviation && word == word.toUpper();
}

QString wordCapitalised(const QString &word)
{
    const qsizetype first = word.isEmpty() || !word.front().isHighSurrogate() ? 1 : 2;
    return word.left(first).toUpper() + word.mid(first).toLower();
}

} // namespace

const QSet<QString> &studyWords()
{
    static const QSet<QString> words{
        u"notes"_s,     u"note"_s,     u"assignment"_s, u"assignments"_s, u"lecture"_s,   u"lectures"_s,  u"chapter"_s,
        u"unit"_s,      u"module"_s,   u"lab"_s,        u"tutorial"_s,    u"practical"_s, u"worksheet"_s, u"homework"_s,
        u"class"_s,     u"lesson"_s,   u"revision"_s,   u"summary"_s,     u"questions"_s, u"answers"_s,   u"exercise"_s,
        u"exercises"_s, u"exam"_s,     u"test"_s,       u"quiz"_s,        u"syllabus"_s,  u"slides"_s,    u"handout"_s,
        u"study"_s,     u"material"_s, u"final"_s,      u"draft"_s,       u"part"_s,      u"week"_s,      u"sem"_s,
        u"semester"_s,  u"ncert"_s,    u"pdf"_s,        u"solutions"_s,   u"solved"_s,
    };
    return words;
}

std::optional<QString> subject(const QString &title)
{
    QStringList words;
    for (const QString &word : cutAtSeparators(title).split(u' ', Qt::SkipEmptyParts)) {
        if (isSubjectWord(word))
            words.append(word);
    }
    while (!words.isEmpty() && connectingWords().contains(lowered(words.last())))
        words.removeLast();
    if (words.isEmpty())
        return std::nullopt;

    QStringList kept;
    for (const QString &word : words.first(std::min(words.size(), mostWords))) {
        if (isAbbreviation(word))
            kept.append(word);
        else
            kept.append(kept.isEmpty() ? wordCapitalised(word) : word.toLower());
    }
    return kept.join(u' ');
}

} // namespace pellam::Insights
