// Reading text, web and rich-text files, and the clean-up every reader applies before text is kept.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/FileContent.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Operations without state. Everything here is synchronous, pure or reading one file, and safe to call from any thread.
namespace pellam::TextReading {

// Web and text files are never read beyond this many bytes.
inline constexpr qsizetype prefixBytes = 65536;

// The start of a file as text: at most `prefixBytes` bytes, decoded as UTF-8 with every invalid sequence (a
// character cut at the end included) replaced by U+FFFD. A byte-order mark decides instead: UTF-16 (either byte
// order) is decoded as UTF-16 and the mark dropped; a UTF-8 mark is dropped. Nothing when the file can't be opened
// or read, or isn't a regular file (Platform/BoundedFile.h).
[[nodiscard]] std::optional<QString> readPrefix(const FileUrl &url);

// The text of `bytes` by the rules of readPrefix().
QString decodedText(const QByteArray &bytes);

// HTML to plain text: script and style blocks and inline tags removed, every other tag a line break, "&nbsp;" and
// "&amp;" decoded (no other reference). Takes time linear in the text, hostile HTML included.
QString stripTags(const QString &html);

// The clean-up of read text: whitespace runs made single spaces, empty lines dropped, bullet marks and letterhead
// monograms removed, and text over 6000 characters cut to its first 4500, "\n…\n" and its last 1500.
QString pellam(const QString &text);

// One line without a leading bullet mark and, among the letterhead lines, without a leading monogram of the
// initials of the words after it.
QString withoutMarks(const QString &line, bool inLetterhead);

// Whether the short line `mark` is the monogram of the line after it, `name`.
bool isMonogram(const QString &mark, const QString &name);

// One line of a document page with the point size of the type its first character is set in (0 when unknown).
struct TypedLine
{
    QString text;
    double size = 0;

    friend bool operator==(const TypedLine &, const TypedLine &) = default;
};

// The large-type lines near the top of a page, largest first, at most 4. `lines` are the page's lines in order;
// blank lines are passed over and only the first 60 others are looked at.
QStringList headings(const QList<TypedLine> &lines);

// The three text readers of the reader table. Each sets only `text` and gives an empty record, and one line in
// logReading, when the file can't be read. A rich-text file is an RTF document or an RTFD folder (its "TXT.rtf").
FileContent readWebPage(const FileUrl &url);
FileContent readRichText(const FileUrl &url);
FileContent readPlainText(const FileUrl &url);

} // namespace pellam::TextReading
