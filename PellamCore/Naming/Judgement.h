// The language model's answer about one file, as the naming engine reads it.
#pragma once

// The language-model layer owns this record and its stored form; until it is on main, the engine declares here the
// fields it reads, with the defaults that layer gives them, so the naming code compiles against the final shape.

#include "Records/FileCategory.h"
#include "Records/Theme.h"
#include "Records/VideoKind.h"

#include <QDateTime>
#include <QString>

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

    friend bool operator==(const Judgement &, const Judgement &) = default;
};

} // namespace pellam
