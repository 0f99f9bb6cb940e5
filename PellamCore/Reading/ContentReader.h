// The entry of content reading: one file into one content record, through the cache, the crash guard and the reader
// its extension or its type calls for.
#pragma once

#include "Records/ContentType.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>

// No state of its own: the cache (ContentCache::shared()) and the guard (ReadingGuard::shared()) remember. Every
// operation may run for many files at once, from any thread with an event loop, and never fails: a reader that fails
// gives an empty record.
namespace pellam::ContentReader {

// The content types read as rich text although they are not RTF: the Word document formats.
const QStringList &wordTypes();

// The cached reading of the file, else a fresh one, cached unless it missed words.
QCoro::Task<FileContent> read(FileFacts facts);
// A reading past the cache that stores nothing in it; guarded when a reading guard is installed.
QCoro::Task<FileContent> readFresh(FileFacts facts);
// The deeper second reading: again when words were missed, then the speech of a recording that holds some. The
// first reading comes back unchanged when there is nothing more to get.
QCoro::Task<FileContent> deepen(FileContent first, FileFacts facts);

// Whether files of this type are worth reading for their words.
bool canRead(const std::optional<ContentType> &type);
// Whether deepen() has anything more to get from this reading.
bool canDeepen(const FileFacts &facts, const FileContent &content);

} // namespace pellam::ContentReader
