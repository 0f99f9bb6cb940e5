// Speech languages: the recognizer's locales listed and named through ICU; downloads are the package manager's.
#include "Reading/Media/SpeechLanguages.h"

#include "Platform/SpeechRecognizer.h"

#include <QLocale>
#include <QRegularExpression>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::SpeechLanguages {

QCoro::Task<QList<Language>> all()
{
    // Nothing is awaited here, so the locales are gathered and sorted on the calling thread.
    co_return listed(SpeechRecognizer::supportedLocales(), SpeechRecognizer::installedLocales(),
                     regionOf(QLocale::system().name()));
}

QCoro::Task<> download(QString locale, std::function<void(double)> /*progress*/)
{
    // The order of the tests picks the outcome: an installed language succeeds quietly, a
    // supported one points to the package manager, and one that is neither is called unavailable.
    if (SpeechRecognizer::installedLocales().contains(locale))
        co_return;
    if (SpeechRecognizer::supportedLocales().contains(locale))
        throw Unavailable(u"Speech in %1 comes from your package manager."_s.arg(name(locale)).toStdString());
    throw Unavailable(u"Speech in %1 is not available for download."_s.arg(name(locale)).toStdString());
}

QList<Language> listed(const QStringList &supported, const QStringList &installed, const QString &currentRegion)
{
    const bool regionHasEnglish = std::any_of(supported.begin(), supported.end(), [&currentRegion](const QString &l) {
        return isEnglish(l) && regionOf(l) == currentRegion;
    });
    QList<Language> languages;
    for (const QString &locale : supported) {
        // With en-US, en-GB and de-DE supported, region GB drops en-US, while region DE matches no
        // English and keeps all three.
        if (isEnglish(locale) && regionHasEnglish && regionOf(locale) != currentRegion)
            continue;
        languages.append({locale, name(locale), installed.contains(locale)});
    }
    // Languages of equal standing and equal name keep the order of `supported`, since the sort is
    // stable.
    std::stable_sort(languages.begin(), languages.end(), [](const Language &a, const Language &b) {
        if (a.installed != b.installed)
            return a.installed;
        return a.name < b.name;
    });
    return languages;
}

bool isEnglish(const QString &locale)
{
    return locale.section(QRegularExpression(u"[-_]"_s), 0, 0).toLower() == u"en"_s;
}

QString regionOf(const QString &locale)
{
    // Splitting at the dot and the at sign too keeps an encoding or modifier from sticking to the
    // region: "en_US.UTF-8" gives "US".
    const QStringList parts = locale.split(QRegularExpression(u"[-_.@]"_s));
    // The first part is the language code and is skipped, or "de" alone would give region "DE".
    // Longer parts fit neither test, so "zh-Hant-TW" gives "TW", and "es-419" gives "419".
    for (const QString &part : parts.mid(1)) {
        const bool letters = part.size() == 2 && part[0].isLetter() && part[1].isLetter();
        const bool digits =
            part.size() == 3 && std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
        if (letters || digits)
            return part.toUpper();
    }
    return {};
}

QString name(const QString &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale = icu::Locale::forLanguageTag(locale.toStdString(), status);
    if (U_FAILURE(status))
        return locale;
    icu::UnicodeString shown;
    icuLocale.getDisplayName(icu::Locale::getDefault(), shown);
    // ICU's buffer need not end in a null, so the length is passed along; fromUtf16 copies the
    // text before `shown` goes away.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(shown.getBuffer()), shown.length());
    return text.isEmpty() ? locale : text;
}

} // namespace pellam::SpeechLanguages
