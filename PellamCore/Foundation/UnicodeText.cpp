// Normalisation and user-perceived characters through ICU.
#include "Foundation/UnicodeText.h"

#include "Foundation/IcuText.h"
#include "Foundation/Logging.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <memory>

namespace pellam {
namespace {

// This thread's character break iterator, set to `text`. Making one loads ICU's rules, which costs more than most
// texts: one per thread. It refers to `text` until the next call on this thread; nothing when ICU has no rules.
icu::BreakIterator *breaksOf(const icu::UnicodeString &text)
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_SUCCESS(status))
            return made;
        qCWarning(logFoundation) << "Character breaks counted by UTF-16 unit; ICU has no rules:" << u_errorName(status);
        return std::unique_ptr<icu::BreakIterator>();
    }();
    if (iterator)
        iterator->setText(text);
    return iterator.get();
}

// The offsets where the first `most` grapheme clusters of `text` end (all of them when `most` is negative).
// Without ICU's rules every UTF-16 unit counts as a character.
QList<qsizetype> graphemeEnds(const QString &text, qsizetype most = -1)
{
    QList<qsizetype> ends;
    const icu::UnicodeString input = aliasOf(text);
    icu::BreakIterator *breaks = breaksOf(input);
    if (!breaks) {
        for (qsizetype end = 1; end <= text.size() && ends.size() != most; ++end)
            ends.append(end);
        return ends;
    }
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE && ends.size() != most; end = breaks->next())
        ends.append(end);
    return ends;
}

} // namespace

QString canonicalForm(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::UnicodeString normal = U_SUCCESS(status) ? nfd->normalize(aliasOf(text), status) : aliasOf(text);
    if (U_FAILURE(status)) {
        qCWarning(logFoundation) << "Text compared as it is, not normalized:" << u_errorName(status);
        return text;
    }
    return QString(reinterpret_cast<const QChar *>(normal.getBuffer()), normal.length());
}

bool canonicallyEqual(const QString &a, const QString &b)
{
    return a == b || canonicalForm(a) == canonicalForm(b);
}

qsizetype graphemeCount(const QString &text)
{
    return graphemeEnds(text).size();
}

bool hasMoreGraphemesThan(const QString &text, qsizetype count)
{
    // Code units never undercount characters.
    return text.size() > count && graphemeEnds(text, count + 1).size() > count;
}

QStringList graphemes(const QString &text)
{
    QStringList pieces;
    qsizetype start = 0;
    for (const qsizetype end : graphemeEnds(text)) {
        pieces.append(text.sliced(start, end - start));
        start = end;
    }
    return pieces;
}

QString leadingGraphemes(const QString &text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    if (count <= 0)
        return QString();
    const QList<qsizetype> ends = graphemeEnds(text, count);
    return ends.size() < count ? text : text.left(ends.last());
}

QString trailingGraphemes(const QString &text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    if (count <= 0)
        return QString();
    const icu::UnicodeString input = aliasOf(text);
    icu::BreakIterator *breaks = breaksOf(input);
    if (!breaks)
        return text.right(count);
    int32_t start = breaks->last();
    for (qsizetype taken = 0; taken < count && start != icu::BreakIterator::DONE; ++taken)
        start = breaks->previous();
    return start == icu::BreakIterator::DONE ? text : text.mid(start);
}

} // namespace pellam
