/*
 * Hands out one shared object, built on the first call.
 */
#include "PellamApp/Updates.h"

namespace pellam {

Updates &Updates::shared()
{
    static Updates updates;
    return updates;
}

} // namespace pellam
