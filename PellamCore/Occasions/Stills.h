// The pictures and videos of an occasion folder as bounded still images, dated, placed and scored for keepsakes.
#pragma once

#include "Async/CancelToken.h"
#include "Foundation/FileUrl.h"

#include <QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace pellam {

// One loaded still. A plain value; latitude and longitude are both present or both absent.
struct Still
{
    FileUrl url;
    QImage image; // upright, longest side within the bound asked for
    std::optional<QDateTime> taken;
    std::optional<double> latitude;
    std::optional<double> longitude;
    float score = 0; // the photo's aesthetics when scoring was asked for; 0 for videos and otherwise
};

// Stateless. load() runs in the caller's coroutine on a thread with an event loop and decodes on the parser pool,
// one file after another.
namespace Stills {

// The extensions, lower-cased, that count as videos.
const QStringList &videoTypes();

// The stills of `files`, ordered by date taken (undated last), then by file name. Photos are decoded within
// `maxPixels` on their longest side, never whole; a video gives its frame at one second. Files that are neither, or
// don't decode, are left out. After each still is added, `keep` (when set) may drop stills or slim the last one,
// to hold less memory. Throws Cancelled when `cancel` is cancelled before a file is taken.
using Keep = std::function<void(QList<Still> &)>;
QCoro::Task<QList<Still>> load(QList<FileUrl> files, int maxPixels, bool scoring, CancelToken cancel = {},
                               Keep keep = {});

// The still of one file, as load() makes it; nothing for a file it leaves out.
QCoro::Task<std::optional<Still>> still(FileUrl url, int maxPixels, bool scoring);

// Whether `a` comes before `b` in time order: by date taken (undated last), then by file name.
bool before(const Still &a, const Still &b);

// Orders stills by before(), keeping the order of equal ones.
void sort(QList<Still> &stills);

} // namespace Stills

} // namespace pellam
