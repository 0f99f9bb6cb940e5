// Camera cards: a mounted volume with a DCIM folder, its photos and videos in the order taken, and the import key of
// each that stays the same every time the card is mounted.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/MountTable.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Stateless: every operation reads the file system, blocks, never fails, and may be called from any thread.
// Symbolic links are never followed, nor other file systems mounted inside the card: nothing outside the card is
// listed.
namespace pellam::CameraCard {

// The lower-case extensions of camera media: "jpg", "jpeg", "heic", "heif", "png", "dng", "cr2", "cr3", "nef",
// "arw", "raf", "orf", "rw2", "mov", "mp4", "m4v", "mts", "avi", "insv", "lrv".
const QSet<QString> &mediaExtensions();

// The volume's "DCIM" folder, else its "dcim" folder; nothing when neither is a folder (a link to one isn't).
std::optional<FileUrl> dcim(const FileUrl &volume);

// The media files below the DCIM folder (hidden files and folders left out), oldest first by birth time (a file
// without one first), equal times by path; empty when there is no DCIM folder or it can't be listed.
QList<FileUrl> media(const FileUrl &volume);

// The import key: the card's name (the volume's last path component), the file's path below the volume (its whole
// path when it isn't below), "#" and its size in bytes (0 when it can't be read), as in "CARD_A/DCIM/100MEDIA/
// IMG_0001.JPG#2345678".
QString key(const FileUrl &file, const FileUrl &volume);

// The mounted volumes below `roots` (by default where the desktop mounts removable media) that hold a DCIM folder,
// in the order of the mount table.
QList<FileUrl> cards(const QList<MountTable::Mount> &mounts = MountTable::read(),
                     const QStringList &roots = MountTable::removableRoots());

} // namespace pellam::CameraCard
