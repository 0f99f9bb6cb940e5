// The widget views' texts and dates.
#include "WidgetFaceText.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace pellam {
namespace {

// Turns a snapshot into variant maps for the views, and those maps into the strings and flags of
// the rows they draw. toVariant() and rows() meet only in the key names, so a key renamed in one
// must be renamed in the other. rows() gets its dates from dayMonth(), which asks ICU for the
// locale's pattern, with two small helpers carrying UTF-16 text between Qt and ICU.
icu::UnicodeString icuText(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
}

// The length is passed because ICU's buffer need not end in a null; QString copies the characters,
// so the result outlives the ICU string.
QString qtText(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

// The system's locale and zone are read once, here; a later change of either does not reach this
// object.
WidgetFaceText::WidgetFaceText(QObject *parent)
    : WidgetFaceText(QLocale::system().name(), QTimeZone::systemTimeZone(), parent)
{}

WidgetFaceText::WidgetFaceText(const QString &localeName, const QTimeZone &zone, QObject *parent)
    : QObject(parent), m_locale(localeName), m_zone(zone)
{}

bool WidgetFaceText::isDueSoon(const QDateTime &date, const QDateTime &now)
{
    // The limit itself is outside: 259199 seconds ahead is soon, 259200 is not. Past dates give a
    // negative number and so pass.
    return now.secsTo(date) < soonSeconds;
}

QVariantMap WidgetFaceText::toVariant(const WidgetSnapshot &snapshot)
{
    QVariantList items;
    for (const WidgetSnapshot::Due &due : snapshot.comingUp) {
        QVariantMap item{{QStringLiteral("title"), due.title}, {QStringLiteral("date"), due.date}};
        // Without an amount the key is left out altogether, which rows() sees as an invalid
        // variant.
        if (due.amount)
            item.insert(QStringLiteral("amount"), *due.amount);
        items.append(item);
    }
    return {{QStringLiteral("waiting"), snapshot.waiting},
            {QStringLiteral("sortedToday"), snapshot.sortedToday},
            {QStringLiteral("sortedThisWeek"), snapshot.sortedThisWeek},
            {QStringLiteral("comingUp"), items}};
}

QString WidgetFaceText::brand()
{
    return tr("QUILLORY");
}

QString WidgetFaceText::comingUp()
{
    return tr("Coming up");
}

QString WidgetFaceText::emptyText()
{
    return tr("Nothing due. Bills and renewals Quillory reads appear here.");
}

QString WidgetFaceText::waitingLine(qint64 count)
{
    return count == 1 ? tr("file waiting") : tr("files waiting");
}

QString WidgetFaceText::sortedLine(qint64 count)
{
    return tr("%1 sorted this week").arg(count);
}

QString WidgetFaceText::serifFamily()
{
    const QStringList installed = QFontDatabase::families();
    for (const auto *family : {"Noto Serif CJK JP", "DejaVu Serif"}) {
        if (installed.contains(QLatin1String(family)))
            return QLatin1String(family);
    }
    return QStringLiteral("serif");
}

qreal WidgetFaceText::pointSize(qreal size)
{
    // The cast gives null when there is no application object or it has no GUI, so the screen is
    // asked for only when one can exist; without a screen 96 dots per inch are assumed.
    const QScreen *screen =
        qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    // At 96 dots per inch a size of 16 becomes 16 * 72 / 96 = 12 points.
    return size * 72.0 / (screen ? screen->logicalDotsPerInchY() : 96.0);
}

QString WidgetFaceText::dayMonth(const QDateTime &date) const
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(m_locale.toUtf8().constData());
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return date.toString(QStringLiteral("d MMM"));
    // "dMMM" names the wanted fields, not their order; the generator picks the order and
    // separators that suit the locale.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"dMMM"), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    // The formatter takes ownership of the zone. Without this call it would write dates in ICU's
    // default zone instead of m_zone.
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icuText(QString::fromUtf8(m_zone.id()))));
    // ICU calls given a failed status do nothing and leave it failed, so this one check covers
    // both the pattern and the formatter.
    if (U_FAILURE(status))
        return date.toString(QStringLiteral("d MMM"));
    icu::UnicodeString written;
    format.format(UDate(date.toMSecsSinceEpoch()), written);
    return qtText(written);
}

QVariantList WidgetFaceText::rows(const QVariantList &items, const QDateTime &now) const
{
    QVariantList rows;
    for (const QVariant &value : items) {
        const QVariantMap item = value.toMap();
        const QString title = item.value(QStringLiteral("title")).toString();
        const QDateTime date = item.value(QStringLiteral("date")).toDateTime();
        QString line = dayMonth(date);
        const QVariant amount = item.value(QStringLiteral("amount"));
        if (amount.isValid() && !amount.isNull())
            line += QStringLiteral(" · ") + amount.toString();
        // The id comes from Due::id() so that it is built in one place; the amount is not part of
        // it and can be left out here.
        rows.append(QVariantMap{{QStringLiteral("id"), WidgetSnapshot::Due{.title = title, .date = date}.id()},
                                {QStringLiteral("title"), title},
                                {QStringLiteral("line"), line},
                                {QStringLiteral("soon"), isDueSoon(date, now)}});
    }
    return rows;
}

} // namespace pellam
