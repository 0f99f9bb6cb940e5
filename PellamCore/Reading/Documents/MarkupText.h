// Helpers the document readers share: XML elements and references, text decoding, trimming and entry order.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// Pure functions, safe from any thread; none throws. The element scans take linear time whatever the input.
namespace pellam::MarkupText {

// XML character references replaced: the five named ones and numeric ones for valid scalar values ("&amp;" last,
// so a doubly escaped reference loses one level only).
QString unescape(const QString &text);

// The plain texts (tags removed, references replaced) of at most `most` elements of that name (all when negative),
// any namespace prefix allowed, in document order; self-closing elements give nothing.
QStringList texts(const QString &xml, const QString &tag, qsizetype most = -1);

// The complete source text of at most `most` elements of that name (no prefix), in document order.
QStringList rawElements(const QString &xml, const QString &tag, qsizetype most = -1);

// `text` without its tags: every "<" up to the next ">" with at least one character between them removed.
QString withoutTags(const QString &text);

// `bytes` as UTF-8 when they are valid UTF-8, else as ISO Latin 1.
QString entryText(const QByteArray &bytes);
// `bytes` as UTF-8; nothing when they hold an invalid sequence.
std::optional<QString> strictUtf8(QByteArrayView bytes);

// `text` without leading and trailing spaces and tabs (line breaks stay).
QString trimmedOfSpaces(const QString &text);

// Entry names in the order people count: numbers inside names compare by value ("sheet2.xml" before "sheet10.xml").
QStringList inStandardOrder(QStringList names);

} // namespace pellam::MarkupText
