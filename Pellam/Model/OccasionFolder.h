// Where an occasion's pictures go: one folder inside the watched folder's "Events".
#pragma once

#include "Foundation/FileUrl.h"

#include <QString>

#include <optional>

namespace pellam {

// The occasion's folder inside `folder`'s "Events", or nothing for a name that cleans to no single folder there.
// Occasion names come from calendars, contacts or the language model, so each is cleaned into one safe path
// component first. Pure; any thread.
std::optional<FileUrl> occasionFolder(const FileUrl &folder, const QString &name);

} // namespace pellam
