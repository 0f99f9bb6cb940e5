// The "quillory" links by which the file manager's commands hand files to the application.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellam::badges {

// "quillory://<host>?path=<file>&path=<file>…": one "path" item per file, in order, each value the plain path with the
// UTF-8 bytes of every character a query does not allow, and of "&", written as %XX (letters, digits and
// "-._~!$'()*+,;=:@/?" stay). The application reads it back with its own reader. Nothing when `paths` is empty.
// Any thread.
std::optional<std::string> makeLink(std::string_view host, const std::vector<std::string> &paths);

} // namespace pellam::badges
