// A copy of the project's own evaluation folder in a test's temporary folder, so that recorded runs land there.
#pragma once

#include "Support/TempFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstring>

namespace pellam::test {

// Copies every file of `from` (the source tree's folder) into `folder`, keeping sub-folders; gives the copy's path.
inline QString evaluationCopy(const TempFolder &folder, const char *from)
{
    QDirIterator walk(QString::fromUtf8(from), QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        QFile source(path);
        EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << qPrintable(path);
        folder.write(path.mid(qsizetype(std::strlen(from)) + 1), source.readAll());
    }
    return folder.path();
}

} // namespace pellam::test
