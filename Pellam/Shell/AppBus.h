// Where the running application answers on the session bus; shared by the service and the starts that call it.
#pragma once

namespace pellam::AppBus {

inline constexpr auto name = "com.quillory.app";
inline constexpr auto objectPath = "/com/quillory/app";
inline constexpr auto interface = "com.quillory.app";

} // namespace pellam::AppBus
