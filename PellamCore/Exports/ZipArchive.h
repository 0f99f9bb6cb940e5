// A folder written as a zip file, in process with libzip.
#pragma once

#include "Foundation/FileUrl.h"

// Stateless; any thread, blocking it for the reading and deflating. Different calls may run at once for different
// destinations.
namespace pellam::ZipArchive {

// Zips `folder` as the archive's single top entry ("Tax pack 2025/…"): names in UTF-8 as found, files deflated with
// mode 0644, folders as entries of their own with mode 0755, whatever modes they have here. Only files and folders go
// in: a link or any other item in `folder` throws, since an unzip tool would make it a link again. The zip goes to a
// temporary file beside `destination` and takes its name only when complete; when anything has that name already it
// takes the first free numbered one ("Tax pack 2025 2.zip") instead, since no file is ever replaced. Answers where it
// went. Throws std::runtime_error with the reason; the folder of `destination` then stays as it was and no temporary
// file is left.
FileUrl write(const FileUrl &folder, const FileUrl &destination);

} // namespace pellam::ZipArchive
