// The lesson's practice folder: where it lies, its marker and the ten messy sample files it is made of.
#pragma once

#include "Model/Profile.h"

#include "Foundation/FileUrl.h"

#include <QCoroTask>
#include <QString>

#include <stdexcept>

// Stateless; folder() any thread. make() and arrival() are entered on the main thread and do their file work on the
// pool, resuming where they were awaited. They throw (below) and leave what was written so far.
//
// The folder is the application's only while its marker is inside: something else at its path (a folder without the
// marker, a file, a symbolic link) is never touched, and a marked folder is replaced only by moving the old one to
// the Trash, or deleting it in a test profile.
namespace pellam::PracticeFiles {

// The empty file whose presence says the application made the folder.
inline constexpr auto marker = ".quillory-practice";

// Thrown when something the application didn't make is at the folder's path.
struct InTheWay : std::runtime_error
{
    InTheWay() : std::runtime_error("Something else is at the practice folder's path") {}
};

// Thrown for any other failure, with the system's description of it as what().
struct Failed : std::runtime_error
{
    explicit Failed(const QString &description) : std::runtime_error(description.toStdString()) {}
};

// "Quillory Practice" in the home folder; in a test profile "Practice" beside the search index.
FileUrl folder(const Profile &profile);

// Writes the folder afresh: the marker, then the ten files dated one minute back (the marker keeps its own dates). A
// marked folder already there goes to the Trash first (`deleteOld` deletes it instead, for a test profile).
QCoro::Task<> make(FileUrl folder, bool deleteOld);

// Writes "receipt_8841.pdf" into the folder, replacing one of that name, as if it had just been downloaded. Only into
// a folder holding the marker; throws InTheWay otherwise, or when that name is taken by something that is not a file.
QCoro::Task<> arrival(FileUrl folder);

// Moves the folder to the Trash (`deleteIt` deletes it instead) when it holds the marker; anything else at its path
// stays. Blocks on the disk, briefly: the folder is renamed, or its few files deleted. False when nothing was removed,
// with a log line when that was a failure.
bool remove(const FileUrl &folder, bool deleteIt);

} // namespace pellam::PracticeFiles
