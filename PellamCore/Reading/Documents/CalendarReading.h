// Calendar files (iCalendar) and contact cards (vCard): their content lines and the fields the engine names by.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/FileContent.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Synchronous and stateless: any thread may call these; none throws.
namespace pellam::CalendarReading {

// One unfolded content line: the name upper-cased without its parameters, the value with "\n" and "\," unescaped.
using Field = std::pair<QString, QString>;

// Only the first characters of a file are parsed; of a larger file only the first `mostFieldBytes` bytes are read.
inline constexpr qsizetype mostFieldCharacters = 200'000;
inline constexpr qint64 mostFieldBytes = 4 * 1024 * 1024;

// The content lines of an iCalendar or vCard file in file order, duplicates kept; empty when the file can't be read,
// isn't a regular file or its bytes aren't UTF-8.
QList<Field> fields(const FileUrl &url);

// The first event's summary as title; summary, description, location, organizer and start date as text. Nothing
// when the file has no fields.
std::optional<FileContent> calendar(const FileUrl &url);

// The formatted name as title; name, organisation and job title as text. Nothing without a formatted name.
std::optional<FileContent> contact(const FileUrl &url);

} // namespace pellam::CalendarReading
