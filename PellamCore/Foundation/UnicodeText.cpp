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

// No character below U+0300 joins the one before or after it into a cluster, save a line feed after a carriage
// return: ICU always breaks between two such units, so a text of Latin letters, digits and punctuation is counted
// without asking it.
bool breaksBetween(QChar before, QChar after)
{
    return before.unicode() < 0x300 && after.unicode() < 0x300 && !(before == u'\r' && after == u'\n');
}

// Calls `take` with the offset where each grapheme cluster of `text` ends, in order, while it returns true. Offsets
// between plain units are known at once; ICU goes on from the last of them. Without ICU's rules every UTF-16 unit
// counts as a character.
template <typename Take> void forEachGraphemeEnd(const QString &text, Take take)
{
    if (text.isEmpty())
        return;
    qsizetype known = 0; // the last end found without ICU
    while (known + 1 < text.size() && breaksBetween(text[known], text[known + 1])) {
        if (!take(++known))
            return;
    }
    if (known + 1 == text.size()) {
        take(text.size());
        return;
    }
    const icu::UnicodeString input = aliasOf(text);
    icu::BreakIterator *breaks = breaksOf(input);
    qsizetype end = breaks ? breaks->following(int32_t(known)) : known + 1;
    while (end != icu::BreakIterator::DONE && end <= text.size() && take(end))
        end = breaks ? breaks->next() : end + 1;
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
    qsizetype count = 0;
    forEachGraphemeEnd(text, [&count](qsizetype) { return ++count, true; });
    return count;
}

bool hasMoreGraphemesThan(const QString &text, qsizetype count)
{
    // Code units never undercount characters.
    if (text.size() <= count)
        return false;
    qsizetype seen = 0;
    forEachGraphemeEnd(text, [&seen, count](qsizetype) { return ++seen <= count; });
    return seen > count;
}

QStringList graphemes(const QString &text)
{
    QStringList pieces;
    qsizetype start = 0;
    forEachGraphemeEnd(text, [&](qsizetype end) {
        pieces.append(text.sliced(start, end - start));
        start = end;
        return true;
    });
    return pieces;
}

QString leadingGraphemes(const QString &text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    if (count <= 0)
        return QString();
    qsizetype seen = 0;
    qsizetype last = 0;
    forEachGraphemeEnd(text, [&](qsizetype end) {
        last = end;
        return ++seen < count;
    });
    return text.left(last);
}

QString trailingGraphemes(const QString &text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    if (count <= 0)
        return QString();
    qsizetype start = text.size();
    qsizetype taken = 0;
    while (taken < count && start > 1 && breaksBetween(text[start - 2], text[start - 1])) {
        --start;
        ++taken;
    }
    if (taken == count)
        return text.mid(start);
    const icu::UnicodeString input = aliasOf(text);
    icu::BreakIterator *breaks = breaksOf(input);
    if (!breaks)
        return text.right(count);
    int32_t from = breaks->preceding(int32_t(start));
    for (++taken; taken < count && from != icu::BreakIterator::DONE; ++taken)
        from = breaks->previous();
    return from == icu::BreakIterator::DONE ? text : text.mid(from);
}

} // namespace pellam
