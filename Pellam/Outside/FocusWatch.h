// Permission to read the Focus state.
#pragma once

namespace pellam::FocusWatch {

// The desktop grants every program its Do Not Disturb state (FocusStatus) without asking, so there is no
// permission to ask for: called where the user switches on staying quiet during Focus, it does nothing.
inline void ask() {}

} // namespace pellam::FocusWatch
