// The plain text of RTF documents and RTFD folders, by a small reader of our own.
#pragma once

#include "Foundation/FileUrl.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// Pure functions (the second reads one file), safe from any thread; they never throw.
//
// What is read: the document's characters, paragraph and line breaks as "\n", tabs and table cells as "\t", the
// named punctuation words (dashes, quotes, bullet, special spaces), "\'hh" bytes decoded with the document's code
// page ("\ansicpg", else the character set word; Windows-1252 when none is named or it is unknown), "\uN" with its
// fallback characters skipped ("\ucN"). What is skipped: groups marked "\*" and the destinations that hold no text
// of the document (font, colour and style tables, document information, pictures, headers and footers, field
// instructions, embedded object data), and "\bin" data.
namespace pellam::RtfReader {

// The plain text of one RTF document; nothing when the bytes don't begin with "{\rtf". A document cut short gives
// the text up to where it ends.
std::optional<QString> plainText(QByteArrayView document);

// The plain text of an RTF file, or of an RTFD folder's "TXT.rtf"; nothing when it can't be read or is no RTF.
std::optional<QString> plainText(const FileUrl &url);

} // namespace pellam::RtfReader
