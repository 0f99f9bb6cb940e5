// ICU's skeletons "MMMMy" and "MMMy", formatted in GMT at noon on the month's first day.
#include "Exports/MonthText.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace pellam::MonthText {

namespace {

QString written(const char16_t *skeleton, qint64 year, int month)
{
    // The range is checked before the year is narrowed to int: 4294969321 could otherwise wrap
    // round to 2025 and give a believable month.
    const QDate first = month >= 1 && month <= 12 && year >= 1 && year <= 9999 ? QDate(int(year), month, 1) : QDate();
    if (!first.isValid())
        return {};
    // Qt calls its plain locale "C"; ICU is given the matching name "en_US_POSIX".
    const QString name = QLocale().name() == u"C"_s ? u"en_US_POSIX"_s : QLocale().name();
    // Formats are slow to make: one per thread, locale and skeleton.
    thread_local QHash<QString, std::shared_ptr<icu::DateFormat>> kept;
    // The locale is part of the key, so a changed default locale gets a format of its own instead
    // of the one kept before.
    const QString key = name + u'|' + QString::fromUtf16(skeleton);
    auto found = kept.constFind(key);
    if (found == kept.cend()) {
        UErrorCode status = U_ZERO_ERROR;
        std::shared_ptr<icu::DateFormat> format(icu::DateFormat::createInstanceForSkeleton(
            icu::UnicodeString(skeleton), icu::Locale(name.toUtf8().constData()), status));
        // A failure is not kept, so the next call tries again.
        if (U_FAILURE(status) || !format)
            return {};
        // The format takes ownership of the zone it is given, while getGMT() returns one that
        // belongs to ICU, hence the clone.
        format->adoptTimeZone(icu::TimeZone::getGMT()->clone());
        found = kept.insert(key, format);
    }
    icu::UnicodeString text;
    (*found)->format(UDate(QDateTime(first, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch()), text);
    // Copies the characters, since `text` and its buffer end with this call.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

QString full(qint64 year, int month)
{
    return written(u"MMMMy", year, month);
}

QString abbreviated(qint64 year, int month)
{
    return written(u"MMMy", year, month);
}

} // namespace pellam::MonthText
