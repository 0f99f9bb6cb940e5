// Saved mail messages (".eml", ".emlx"): subject, sender name and the best text part of the body.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/FileContent.h"

#include <QHash>
#include <QString>

#include <optional>

// A compact reader of Internet messages of its own; all text is taken as UTF-8, declared character sets are not
// consulted. Synchronous and stateless: any thread may call these; none throws.
namespace pellam::MailReading {

// Only this much of a message file is read; the subject and sender are cut to this many characters before decoding.
inline constexpr qint64 mostMailBytes = 2'097'152;
inline constexpr qsizetype mostHeaderCharacters = 1000;
// Multipart bodies nested deeper than this give no text.
inline constexpr int deepestMultipart = 8;

struct MailMessage
{
    QHash<QString, QString> headers; // lower-cased names; the last occurrence wins
    QString body;

    friend bool operator==(const MailMessage &, const MailMessage &) = default;
};

// Subject as title, sender name, and subject, sender and body as text, then the day of a Date header that reads as
// RFC 2822 ("2024-06-03", the sender's own day); nothing only when the file can't be read or isn't a regular file.
std::optional<FileContent> email(const FileUrl &url);

// The header block (up to the first blank line) unfolded into a map, and the rest. Lines end in "\n".
MailMessage splitHeaders(const QString &text);

// Encoded words ("=?charset?B?…?=" and "=?charset?Q?…?=") decoded as UTF-8; those that don't decode stay.
QString decodeWords(const QString &value);

// Quoted-printable decoded; nothing when the bytes it gives aren't UTF-8.
std::optional<QString> quotedPrintable(const QString &text);

// The name in a From value, or the known name of the sender's company domain; nothing for mail providers and
// addresses without a domain.
std::optional<QString> displayName(const QString &from);

// The readable text of a body: the best text part of a multipart body, transfer encodings undone, HTML stripped.
QString bodyText(const QString &body, const QString &contentType, const QString &encoding);

} // namespace pellam::MailReading
