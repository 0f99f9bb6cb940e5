// A search text read as a typed move command ("move all my receipts to Finance"), with the search's own reading of
// its files words.
#pragma once

#include "Naming/CommandReader.h"
#include "Platform/LocalCalendar.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace pellam::TypedCommand {

// The command the whole text gives, or nothing: a command is read only when its files words, read as a search on
// `now` in `calendar`, ask for something, so that it moves exactly what the same words find. Pure; any thread.
std::optional<FileCommand> read(const QString &text, const QDateTime &now, const LocalCalendar &calendar);
// The same on the current time and the user's calendar, as the search field reads it.
std::optional<FileCommand> read(const QString &text);

} // namespace pellam::TypedCommand
