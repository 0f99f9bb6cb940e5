// E-books (".epub"): title, author and the text of the first document in reading order.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/FileContent.h"

#include <optional>

namespace pellam::Formats {

// Nothing when the file is no zip archive or has no readable package document. Synchronous and stateless: any
// thread may call it.
std::optional<FileContent> book(const FileUrl &url);

} // namespace pellam::Formats
