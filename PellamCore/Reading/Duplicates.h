// Copies among files: files whose bytes are identical, and videos that hold the same recording in another file
// (re-encoded, resized or re-saved).
#pragma once

#include "Foundation/FileUrl.h"
#include "Reading/Pictures/PictureServices.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Stateless operations: several calls may run at once. Nothing is reported: a file that can't be judged is simply
// not in the map.
namespace pellam::Duplicates {

// Each copy mapped to its master, the file it copies and the one that stays. Within one group of identical files
// the master is never a key; a master of an identical copy may itself copy a better video, and the map is not
// flattened.
using Copies = QHash<FileUrl, FileUrl>;

// One video of the comparison: its length, the size of its first video track's picture and its bytes.
struct VideoLength
{
    FileUrl url;
    double seconds = 0;
    double pixels = 0; // width times height; 0 when it can't be had
    qint64 bytes = 0;  // 0 when it can't be read

    friend bool operator==(const VideoLength &, const VideoLength &) = default;
};

// XXH3-128, as lowercase hexadecimal, of the first 4,096 bytes and, for files over 4,096 bytes, the last 4,096 (so of
// every byte of a file up to 8,192 bytes): quick to take, and it only decides which files are compared whole.
// Nothing when the file can't be opened, or a read fails or ends short of the file's size (what was read would not
// stand for the file).
std::optional<QString> glance(const FileUrl &url);

// The files with identical bytes, found in steps that read as little as they can:
//  1. Files of no size (or whose size or birth can't be read) are left out; a missing birth time counts as the
//     earliest.
//  2. Only files of equal size are glanced at, and only files of equal size and glance are read whole.
//  3. Each group of equal size and glance is compared byte for byte with its first file; only files whose every byte
//     is alike are identical. When more than two differ from the first, they are grouped by the XXH3-128 of every
//     byte before they are compared among themselves, so that comparing stays linear.
//  4. A file that can't be read whole at the size step 1 found (it changed or went since) is left out.
//  5. In each group of identical files the earliest born is the master, then the shortest name (in characters), then
//     the earliest in `urls`.
// Blocking: reads files, several at once on the parser pool, so callers run it away from the event loop.
Copies find(const QList<FileUrl> &urls);

// find(), then the videos among the rest compared by their frames: videos of like length (each within the larger
// of 0.3 seconds and 1 % of the one before it, in order of length) whose fingerprints show the same frames and whose
// words agree are copies of the one with the largest picture (then the most bytes). Videos whose length can't be
// read are passed over. Works one video at a time on the parser pool; `services` read the words of frames. Any
// thread with an event loop may await it.
QCoro::Task<Copies> findAll(QList<FileUrl> urls, PictureServices services = PictureServices::standard());

} // namespace pellam::Duplicates
