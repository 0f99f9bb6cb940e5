// Where the people who make Quillory can be reached: the website and the support address.
#pragma once

namespace pellam::Project {

inline constexpr auto name = "Quillory";
inline constexpr auto website = "https://quillory.app";
inline constexpr auto supportAddress = "support@quillory.app";

} // namespace pellam::Project
