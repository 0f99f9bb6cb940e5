// The stored names of the display settings.
#include "Look/DisplaySettings.h"

namespace pellam {

const char *Motion::rawName(Value value)
{
    static constexpr const char *names[] = {"full", "quick", "off"};
    return names[value];
}

const char *Appearance::rawName(Value value)
{
    static constexpr const char *names[] = {"system", "light", "dark"};
    return names[value];
}

} // namespace pellam
