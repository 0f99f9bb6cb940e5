// The entry of content reading: one file into one content record, through the cache, the crash guard and the row of
// the reader table its extension or its type calls for.
#pragma once

#include "Async/OperationContext.h"
#include "Reading/Pictures/PictureServices.h"
#include "Records/ContentType.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"

#include <QCoroTask>

#include <optional>

// No state of its own: the cache (ContentCache::shared()) and the guard (ReadingGuard::shared()) remember. Every
// operation may run for many files at once, from any thread with an event loop, and never fails: a reader that fails
// gives an empty record and one line in logReading. The parsers run on the parser pool, the cache on the global
// pool, so a cache hit never waits behind a hostile file. A cancelled context ends the reading early with what it
// has; such a reading is never kept in the cache.
namespace pellam::ContentReader {

// The cached reading of the file, else a fresh one, cached unless it missed words (a scanned PDF's is cached all the
// same: its pages were read to the end). Pictures and page pictures are read through `services`: a caller that must
// not wait for the words lane's warm-up passes PictureServices::standard(WarmUp::refuse).
QCoro::Task<FileContent> read(FileFacts facts, OperationContext context,
                              PictureServices services = PictureServices::standard());
// A reading past the cache that stores nothing in it; guarded when a reading guard is installed. Files that aren't
// regular files, and files no row of the reader table takes, give an empty record.
QCoro::Task<FileContent> readFresh(FileFacts facts, OperationContext context,
                                   PictureServices services = PictureServices::standard());
// The deeper second reading: again when words were missed, then the speech of a recording that holds some. The
// first reading comes back unchanged when there is nothing more to get.
QCoro::Task<FileContent> deepen(FileContent first, FileFacts facts, OperationContext context);

// Whether files of this type are worth reading for their words.
bool canRead(const std::optional<ContentType> &type);
// Whether deepen() has anything more to get from this reading.
bool canDeepen(const FileFacts &facts, const FileContent &content);

} // namespace pellam::ContentReader
