// Language identification over CLD2's compact detector.
#include "Understanding/LanguageIdentifier.h"

// CLD2's header uses FILE without declaring it: <cstdio> comes first.
#include <cstdio>

#include <cld2/public/compact_lang_det.h>
#include <cld2/public/encodings.h>

using namespace Qt::Literals::StringLiterals;

namespace pellam::LanguageIdentifier {

std::optional<Hypothesis> best(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const CLD2::CLDHints hints{nullptr, nullptr, CLD2::UNKNOWN_ENCODING, CLD2::UNKNOWN_LANGUAGE};
    CLD2::Language languages[3];
    int percents[3] = {};
    double scores[3] = {};
    int textBytes = 0;
    bool reliable = false;
    int validBytes = 0;
    const CLD2::Language language =
        CLD2::ExtDetectLanguageSummaryCheckUTF8(utf8.constData(), int(utf8.size()), true, &hints, 0, languages,
                                                percents, scores, nullptr, &textBytes, &reliable, &validBytes);
    if (language == CLD2::UNKNOWN_LANGUAGE || language == CLD2::TG_UNKNOWN_LANGUAGE)
        return std::nullopt;
    // CLD2 names simplified Chinese "zh"; the rest of the system writes the script.
    const QString code = language == CLD2::CHINESE ? u"zh-Hans"_s : QString::fromLatin1(CLD2::LanguageCode(language));
    const int share = languages[0] == language ? percents[0] : 0;
    return Hypothesis{code, reliable ? share / 100.0 : 0.0};
}

} // namespace pellam::LanguageIdentifier
