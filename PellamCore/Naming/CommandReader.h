// Typed move commands: a search text such as "move all my receipts to Finance" read as files and a folder.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace pellam {

// A plain value: which files to move, as typed, and where to.
struct FileCommand
{
    QString files;  // the words that say which files, trimmed
    QString folder; // a relative path of clean folder names joined by "/"; never empty, never "." or ".."

    friend bool operator==(const FileCommand &, const FileCommand &) = default;
};

// One English pattern, compiled once on first use; the language model takes no part. Pure apart from
// `asksForFiles`; safe from any thread. Nothing throws: a text that is no command gives nothing.
namespace CommandReader {

// Whether a files text, read as a search, asks for anything (words, kinds, themes, extensions or dates). The caller
// passes the search's own reading of the text, so that a command moves exactly what the same words would find.
using AsksForFiles = std::function<bool(const QString &files)>;

// The whole-text pattern: group 1 the files, group 2 the folder.
const QString &pattern();

// The command the text gives, or nothing when it does not match, its folder cleans down to nothing, or its files
// text asks for nothing.
std::optional<FileCommand> read(const QString &text, const AsksForFiles &asksForFiles);

} // namespace CommandReader

} // namespace pellam
