// E-books (".epub"): title, author and the text of the first document in reading order.
#pragma once

#include "Async/OperationContext.h"
#include "Foundation/FileUrl.h"
#include "Records/FileContent.h"

#include <optional>

namespace pellam::BookReading {

// Nothing when the file is no zip archive or has no readable package document. A cancelled context leaves out the
// entries not yet read. Synchronous and stateless: any thread may call it.
std::optional<FileContent> book(const FileUrl &url, OperationContext context);

} // namespace pellam::BookReading
