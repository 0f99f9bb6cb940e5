// A program that only starts with the engine library linked and ends: the start-up benchmark times its launch.
#include "Reading/ContentCache.h"

int main()
{
    // One use of the library, so that the linker keeps it.
    return pellam::ContentCache::identity(pellam::FileUrl()) ? 1 : 0;
}
