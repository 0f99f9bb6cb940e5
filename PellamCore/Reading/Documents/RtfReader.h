// The plain text of RTF documents and RTFD folders, by a small reader of our own.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/BoundedFile.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// Pure functions (but for those that read a file), safe from any thread; they never throw.
//
// What is read: the document's characters, paragraph and line breaks as "\n", tabs and table cells as "\t", the
// named punctuation words (dashes, quotes, bullet, special spaces), "\'hh" bytes decoded with the document's code
// page ("\ansicpg", else the character set word; Windows-1252 when none is named or it is unknown), "\uN" with its
// fallback characters skipped ("\ucN"). What is skipped: groups marked "\*" and the destinations that hold no text
// of the document (font, colour and style tables, document information, pictures, headers and footers, field
// instructions, embedded object data), and "\bin" data.
//
// Bounded like every reader: of a file only the first `mostDocumentBytes` are read, as they were when it was opened,
// and reading stops once the text holds `mostTextCharacters` (far more than a record keeps).
namespace pellam::RtfReader {

inline constexpr qint64 mostDocumentBytes = 16 * 1024 * 1024;
inline constexpr qsizetype mostTextCharacters = 65536;

// The plain text of one RTF document, at most mostTextCharacters long; nothing when the bytes don't begin with
// "{\rtf". A document cut short gives the text up to where it ends.
std::optional<QString> plainText(QByteArrayView document);

// The plain text of an open file's first mostDocumentBytes; nothing when they can't be read or are no RTF.
std::optional<QString> plainText(const BoundedFile &file);

// The plain text of an RTF file, or of an RTFD folder's "TXT.rtf" (a link there is not followed); nothing when it
// can't be opened, isn't a regular file, can't be read or is no RTF.
std::optional<QString> plainText(const FileUrl &url);

} // namespace pellam::RtfReader
