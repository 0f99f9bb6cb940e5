// The proposals the engine makes without reading a file: the category its type gives, the file's own name kept.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/FileCategory.h"
#include "Records/FileFacts.h"
#include "Records/Proposal.h"

#include <optional>

// Pure functions of the facts given; any thread may call them; none fails.
namespace pellam::UnreadProposal {

// The category the file's type settles, else the one its format suggests without content.
FileCategory categoryOf(const FileFacts &facts);

// The file keeps its name and goes to `destination`: the category's label as summary, source unchanged, no amount;
// sure, without reasons, doubts or a closer look.
Proposal unchanged(const FileFacts &facts, FileCategory category, std::optional<FileUrl> destination);

} // namespace pellam::UnreadProposal
