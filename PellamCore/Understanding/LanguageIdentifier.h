// The language a text is written in, by CLD2.
#pragma once

#include <QString>

#include <optional>

// Stateless; CLD2 is thread-safe, so any thread may call it. Never fails.
namespace pellam::LanguageIdentifier {

struct Hypothesis
{
    QString language;   // a BCP 47 code: "de", "ja", "zh-Hans", "zh-Hant", …
    double probability; // the share of the text in that language, 0 to 1; 0 when CLD2 finds its guess unreliable

    friend bool operator==(const Hypothesis &, const Hypothesis &) = default;
};

// The most likely language of the text; nothing when CLD2 recognises none.
std::optional<Hypothesis> best(const QString &text);

} // namespace pellam::LanguageIdentifier
