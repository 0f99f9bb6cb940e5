// Moving a real file's status-change time, as tagging or a mode change does, for the tests of first sightings.
#pragma once

#include "Platform/FileSystem.h"

#include "Support/Patience.h"

#include <QFile>

#include <chrono>

namespace pellam::test {

// The file's status now, links not followed.
inline FileStatus statusOf(const FileUrl &file)
{
    return FileSystem::real().status(file, Links::dontFollow).value_or(FileStatus{});
}

// Changes the file's mode back and forth until its status-change time has moved past `before` (the kernel stamps
// it from a clock that ticks every few milliseconds); false when it didn't within the test's patience.
inline bool changeStatus(const FileUrl &file, FileTime before)
{
    const QFile::Permissions permissions = QFile::permissions(file.path());
    for (const auto deadline = std::chrono::steady_clock::now() + patienceFor();
         std::chrono::steady_clock::now() < deadline;) {
        if (!QFile::setPermissions(file.path(), permissions ^ QFile::ExeOwner) ||
            !QFile::setPermissions(file.path(), permissions))
            return false;
        if (statusOf(file).statusChanged > before)
            return true;
    }
    return false;
}

} // namespace pellam::test
