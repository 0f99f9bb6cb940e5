// Normalisation and grapheme counting through ICU.
#include "Foundation/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <memory>

namespace pellam {
namespace {

icu::UnicodeString aliasOf(const QString &text)
{
    return icu::UnicodeString(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

} // namespace

QString canonicalForm(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status))
        return text;
    const icu::UnicodeString normal = nfd->normalize(aliasOf(text), status);
    if (U_FAILURE(status))
        return text;
    return QString(reinterpret_cast<const QChar *>(normal.getBuffer()), normal.length());
}

bool canonicallyEqual(const QString &a, const QString &b)
{
    return a == b || canonicalForm(a) == canonicalForm(b);
}

qsizetype graphemeCount(const QString &text)
{
    // Making a break iterator loads rules; keep one per thread.
    thread_local std::unique_ptr<icu::BreakIterator> characters = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> iterator(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(iterator) : nullptr;
    }();
    if (!characters)
        return text.size();
    const icu::UnicodeString input = aliasOf(text);
    characters->setText(input);
    qsizetype count = 0;
    for (int32_t at = characters->next(); at != icu::BreakIterator::DONE; at = characters->next())
        ++count;
    return count;
}

} // namespace pellam
