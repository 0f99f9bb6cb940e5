// One suggestion of the home page: something that needs the user, in two lines, with one button.
#pragma once

#include "Foundation/FileUrl.h"
#include "Naming/Habits.h"

#include <QString>

#include <optional>

namespace pellam {

// A plain value made by Nudges::list; any thread. Its identity is `id`. What its button does depends on `kind` and
// on what the kind carries: `url` is the watched folder (waiting) or the sorted file (due, expires), `rule` the
// suggested rule (rule); the other kinds carry nothing.
struct Nudge
{
    // In the order the cases are declared; QML compares the raw value's name (Nudges::kindName).
    enum class Kind : quint8 { waiting, due, expires, rule, cleanup, similar, autoSort, intelligence };

    QString id;
    Kind kind = Kind::waiting;
    QString symbol;
    QString title;
    QString detail;
    QString action; // the button's title, already in the user's language
    bool urgent = false;
    std::optional<FileUrl> url;
    std::optional<RuleSuggestion> rule;

    friend bool operator==(const Nudge &, const Nudge &) = default;
};

} // namespace pellam
