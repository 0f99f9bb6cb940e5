// The folders and files the tests of files handed in work on, inside a test's home.
#pragma once

#include "Foundation/FileUrl.h"
#include "Support/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace pellam::test {

inline FileUrl folderIn(const TempFolder &home, const QString &name)
{
    QDir().mkpath(home.filePath(name));
    return FileUrl::fromPath(home.filePath(name));
}

// A small file written a minute ago: one written just now is taken for a download still under way.
inline FileUrl settledFile(const TempFolder &home, const QString &name)
{
    const QString path = home.write(name, "A bill from the garden shop.\n");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    return FileUrl::fromPath(path);
}

} // namespace pellam::test
