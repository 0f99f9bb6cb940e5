// Which recognition languages to read with, from the user's languages.
#include "Reading/Pictures/RecognitionLanguages.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Eyes {

namespace {

// The language part of a locale name ("de-CH" → "de"); the name itself when it has none.
QString languageCodeOf(const QString &locale)
{
    // Cuts at the first separator, so "zh-Hans-CN" gives "zh".
    const auto separator = std::find_if(locale.begin(), locale.end(), [](QChar c) { return u"-_@."_s.contains(c); });
    const QString code = QStringView(locale.begin(), separator).toString().toLower();
    return code.isEmpty() ? locale : code;
}

} // namespace

QStringList languagesFor(const QStringList &preferred, const QStringList &installed,
                         const std::function<QString(const QString &)> &codeOf)
{
    QStringList wanted;
    for (const QString &locale : preferred)
        wanted.append(languageCodeOf(locale));
    // Comes last, so English is the fallback; if the user already prefers it, the duplicate check
    // below keeps its earlier place.
    wanted.append(u"en"_s);
    QStringList chosen;
    for (const QString &code : wanted) {
        for (const QString &name : installed) {
            const QString own = codeOf(name);
            // The wanted codes are normally lower-case and the comparison is exact, so `codeOf`
            // must give lower-case codes. An empty code never matches.
            if (!own.isEmpty() && own == code) {
                if (!chosen.contains(name))
                    chosen.append(name);
                // Stops at the first match even if it was chosen before; otherwise "de-CH" and
                // "de-AT" together would bring in a second installed German name.
                break;
            }
        }
    }
    return chosen;
}

bool indianScriptsFor(const QString &region, const QStringList &preferred)
{
    if (region == u"IN"_s)
        return true;
    return std::any_of(preferred.begin(), preferred.end(), [](const QString &locale) {
        const QString code = languageCodeOf(locale);
        return code == u"hi"_s || code == u"mr"_s;
    });
}

} // namespace pellam::Eyes
