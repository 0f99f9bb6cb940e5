// Where the running application answers on the session bus; shared by the service and the starts that call it.
#pragma once

namespace pellam::AppBus {

inline constexpr auto name = "com.quillory.app";
inline constexpr auto objectPath = "/com/quillory/app";
inline constexpr auto interface = "com.quillory.app";
// Set (to "1") in the environment of an application a command starts for its answer alone: it ends once answered.
inline constexpr auto forOneCommand = "QUILLORY_FOR_ONE_COMMAND";

} // namespace pellam::AppBus
