// Wallet passes (".pkpass"): the organisation, a title and every label and value of the pass.
#pragma once

#include "Async/OperationContext.h"
#include "Foundation/FileUrl.h"
#include "Records/FileContent.h"

#include <optional>

namespace pellam::PassReading {

// The organisation as sender, a title, and the pass's texts one per line; nothing when the file is no zip archive
// or its "pass.json" can't be read as a JSON object. A cancelled context leaves out the field groups not yet read.
// Synchronous and stateless: any thread may call it.
std::optional<FileContent> pass(const FileUrl &url, OperationContext context);

} // namespace pellam::PassReading
