// The product: its name and version, and where the people who make it can be reached.
#pragma once

namespace pellam::Project {

inline constexpr auto name = "Quillory";
// Set by the build from the project's version.
inline constexpr auto version = QUILLORY_VERSION;
inline constexpr auto website = "https://quillory.app";
inline constexpr auto supportAddress = "support@quillory.app";

} // namespace pellam::Project
