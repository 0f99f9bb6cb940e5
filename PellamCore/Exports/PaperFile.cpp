// One stat(2) per paper: the exports ask this for every entry of a long history.
#include "Exports/PaperFile.h"

#include <sys/stat.h>

namespace pellam::PaperFile {

bool exists(const FileUrl &url)
{
    struct stat facts;
    return !url.isEmpty() && ::stat(url.nativePath().constData(), &facts) == 0;
}

} // namespace pellam::PaperFile
