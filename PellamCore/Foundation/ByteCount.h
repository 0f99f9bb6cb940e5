// Byte counts as people read them in file listings: decimal units, as file managers write file sizes.
#pragma once

#include <QString>

namespace pellam::ByteCount {

// "Zero KB", "532 bytes", "12 KB", "3.4 MB", "1.23 GB": whole kilobytes, then one more decimal per step, in the
// user's locale. Pure; any thread.
QString fileStyle(qint64 bytes);

} // namespace pellam::ByteCount
