// Dresses an occasion folder for the file manager: a cover icon from one of its photos and a comment saying what it
// holds and when ("12 photos and 3 videos · Mar 14, 2025 to Mar 16, 2025"), and takes both off again.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/LocalCalendar.h"

#include <QList>
#include <QString>

// Stateless. note() reads the photos' capture dates and may run on any thread; apply() and remove() change the folder
// and belong to one thread at a time per folder (the application's main thread). Nothing throws: failures give an
// empty note, false, or no change.
namespace pellam::EventCover {

// The side in pixels apply() draws the icon at.
inline constexpr int iconSide = 512;

// "A photo and 2 videos · Sat Mar 15, 2025, 10:04 AM – 2:30 PM": the photos (by extension) and the videos (mov, mp4,
// m4v) counted, then the days of the photos (capture date, else the date in the name) in the calendar's locale and
// time zone. Other files count as nothing; empty when there are neither photos nor videos.
QString note(const QList<FileUrl> &files, const LocalCalendar &calendar = LocalCalendar::user());

// Gives the folder the icon drawn from `photo` and, when the folder has no comment yet, `comment`. False, touching
// nothing, when the photo can't be drawn; otherwise true when the icon was taken (the comment is tried either way).
bool apply(const FileUrl &folder, const FileUrl &photo, const QString &comment);

// Takes off the icon apply() set and the folder's comment; a folder never dressed is left as it is.
void remove(const FileUrl &folder);

} // namespace pellam::EventCover
