// The readers chosen by file extension: which extensions they take, the dispatch and the finish.
#pragma once

#include "Records/FileContent.h"
#include "Records/FileFacts.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// `Formats` is a namespace of operations without state; each reading topic declares its readers in its own header
// (OfficeReading.h, MailReading.h, …). Everything declared here is safe to call from any thread and never throws.
namespace pellam::Formats {

// Lower-case extensions without the dot, built once on first use and never changed.
const QSet<QString> &spreadsheets();
const QSet<QString> &presentations();
const QSet<QString> &oldOffice();
// Every extension read here: the three sets above and "pages", "odt", "eml", "emlx", "ics", "vcf", "pkpass",
// "epub", "zip", "webarchive".
const QSet<QString> &readable();

// Limits of every finished record, in user-perceived characters.
inline constexpr qsizetype mostTextCharacters = 6000;
inline constexpr qsizetype mostTitleCharacters = 300;
inline constexpr qsizetype mostSenderCharacters = 120;

// The content of the file at the facts' url when its lower-cased extension is one of `readable()`; nothing for any
// other extension. A readable file always gives a record, empty when nothing could be read. The file is read on the
// thread pool; the awaiting coroutine resumes on its own thread.
QCoro::Task<std::optional<FileContent>> read(const FileFacts &facts);

// The reading of the file by its (lower-cased, readable) extension before the finish below. Synchronous.
FileContent readByExtension(const FileUrl &url, const QString &extension);

// The limits every reader's record is held to: the text's first 6000 characters through ContentReader::pellam,
// the title's first 300 characters, the sender's first 120.
FileContent finished(FileContent content);

} // namespace pellam::Formats
