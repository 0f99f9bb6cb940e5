// Whether a look at a path goes on to what a symbolic link there points to.
#pragma once

namespace pellam {

enum class Links { follow, dontFollow };

} // namespace pellam
