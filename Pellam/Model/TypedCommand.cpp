// Typed move commands: the command reader asks the query reader whether the files words ask for anything.
#include "Model/TypedCommand.h"

#include "Search/QueryReader.h"

namespace pellam::TypedCommand {

std::optional<FileCommand> read(const QString &text, const QDateTime &now, const LocalCalendar &calendar)
{
    return CommandReader::read(
        text, [&](const QString &files) { return !QueryReader::read(files, now, calendar).isEmpty(); });
}

std::optional<FileCommand> read(const QString &text)
{
    return read(text, QDateTime::currentDateTime(), LocalCalendar::user());
}

} // namespace pellam::TypedCommand
