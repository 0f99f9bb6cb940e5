// The language model's answer about one file, as the rest of the system reads it, and its stored form.
#pragma once

#include "Records/FileCategory.h"
#include "Records/Theme.h"
#include "Records/VideoKind.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace pellam {

// A plain value; every field has a default, so a judgement can be made with only the fields an answer fills.
struct Judgement
{
    std::optional<FileCategory> category;
    std::optional<QString> title;
    std::optional<QDateTime> date;
    std::optional<QString> amount; // the final total with its currency, as printed
    QString summary;
    std::optional<Theme> theme;
    std::optional<VideoKind> videoKind;
    bool saw = false;          // the model was shown a picture of the file itself
    std::optional<bool> heard; // set only by the engine's own spoken titles
    std::optional<QString> whatItIs;
    std::optional<QString> whichOne;

    // The stored form, a dictionary for a property list: the field names as keys, absent fields left out, "summary"
    // and "saw" always written, enumerations by their stored names, the date as a date.
    [[nodiscard]] QVariantMap saved() const;
    // The judgement of a stored form; nothing when "summary" or "saw" is missing or any value has the wrong type
    // (an enumeration name that isn't one included), so the container that holds it fails as a whole. Other keys
    // are ignored.
    [[nodiscard]] static std::optional<Judgement> fromSaved(const QVariant &saved);

    friend bool operator==(const Judgement &, const Judgement &) = default;
};

} // namespace pellam
