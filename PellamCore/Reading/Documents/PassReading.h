// Wallet passes (".pkpass"): the organisation, a title and every label and value of the pass.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/FileContent.h"

#include <optional>

namespace pellam::Formats {

// The organisation as sender, a title, and the pass's texts one per line; nothing when the file is no zip archive
// or its "pass.json" can't be read as a JSON object. Synchronous and stateless: any thread may call it.
std::optional<FileContent> pass(const FileUrl &url);

} // namespace pellam::Formats
