// Typed move commands, read by one regular expression.
#include "Naming/CommandReader.h"

#include "Foundation/FolderPath.h"
#include "Foundation/Regex.h"
#include "Foundation/SafeNames.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::CommandReader {
const QString &pattern()
{
    static const QString text =
        uR"((?i)^\s*(?:please\s+)?(?:move|put|file|send|sort)\s+(?:all\s+(?:of\s+)?(?:the\s+|my\s+)?|every\s+|the\s+|my\s+)?(.+?)\s+(?:in)?to\s+(?:a\s+folder\s+(?:called\s+|named\s+)?|the\s+folder\s+|folder\s+)?["“]?(.+?)["”]?\s*(?:folder)?\s*[.!]?\s*$)"_s;
    return text;
}

std::optional<FileCommand> read(const QString &text, const AsksForFiles &asksForFiles)
{
    static const Regex command(pattern());
    const auto match = command.firstMatch(text);
    if (!match)
        return std::nullopt;
    const QString files = SafeNames::trimmed(match->captured(text, 1), u" \t");
    // Each part is cleaned on its own, so "..", "." and empty parts can't lead the move out of its folder.
    const QString folder = FolderPath::parts(SafeNames::trimmed(match->captured(text, 2), u" \t")).join(u'/');
    if (files.isEmpty() || folder.isEmpty() || !asksForFiles(files))
        return std::nullopt;
    return FileCommand{files, folder};
}

} // namespace pellam::CommandReader
