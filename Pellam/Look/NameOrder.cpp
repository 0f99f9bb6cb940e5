// Names in the order a file manager lists them.
#include "Look/NameOrder.h"

#include "Look/AppLogging.h"

#include <QLocale>

#include <unicode/coll.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace pellam::NameOrder {

// ICU's collation, as Qt's collator compares plain text in the C locale.
std::vector<int> ranks(const QStringList &names)
{
    // The C locale has ICU compare code points ("en_US_POSIX"); the root collation is the neutral one.
    const QString localeName = QLocale().name();
    const icu::Locale locale = localeName == u"C"_s ? icu::Locale::getRoot() : icu::Locale(localeName.toLatin1());
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_SUCCESS(status)) {
        collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        collator->setStrength(icu::Collator::SECONDARY);
    }
    // Tested again because setAttribute() can fail too. From here on `status` stays as it is, so
    // either all names get sort keys or all get their UTF-8 bytes, and the two kinds are never
    // compared.
    if (U_FAILURE(status))
        qCWarning(logScreens) << "no collator for names:" << u_errorName(status);
    std::vector<std::string> keys;
    keys.reserve(size_t(names.size()));
    for (const QString &name : names) {
        if (U_FAILURE(status)) {
            keys.push_back(name.toStdString());
            continue;
        }
        const icu::UnicodeString text(reinterpret_cast<const UChar *>(name.utf16()), int32_t(name.size()));
        // The call without a buffer only measures the key; the next one writes it. Comparing these
        // strings byte by byte gives the collator's order, so the sort itself needs no collator.
        std::string key(size_t(collator->getSortKey(text, nullptr, 0)), '\0');
        collator->getSortKey(text, reinterpret_cast<uint8_t *>(key.data()), int32_t(key.size()));
        keys.push_back(std::move(key));
    }
    std::vector<int> byName(size_t(names.size()));
    for (size_t index = 0; index < byName.size(); ++index)
        byName[index] = int(index);
    std::stable_sort(byName.begin(), byName.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    std::vector<int> ranks(byName.size());
    int rank = 0;
    for (size_t place = 0; place < byName.size(); ++place) {
        // Equal keys keep the rank of the first in their run, and the next different key takes its
        // own place number. For "b", "a", "A" the sorted indexes are 1, 2, 0 and the ranks 2, 0,
        // 0.
        if (place > 0 && keys[byName[place - 1]] != keys[byName[place]])
            rank = int(place);
        ranks[byName[place]] = rank;
    }
    return ranks;
}

} // namespace pellam::NameOrder
