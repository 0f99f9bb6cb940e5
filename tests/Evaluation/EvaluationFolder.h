// A copy of the hand-written part of the project's own evaluation folder in a test's temporary folder, so that
// recorded runs land there.
#pragma once

#include "Support/TempFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace pellam::test {

// Copies the six hand-written files of `from` (the source tree's folder) into `folder`, keeping sub-folders, with
// their entries of "truth.json"; gives the copy's path. The drawn files beside them are too many for a unit test.
inline QString evaluationCopy(const TempFolder &folder, const char *from)
{
    const QStringList handWritten{QStringLiteral("papers/"), QStringLiteral("copies/"), QStringLiteral("sealed/")};
    const auto isHandWritten = [&](const QString &file) {
        return std::any_of(handWritten.begin(), handWritten.end(),
                           [&](const QString &at) { return file.startsWith(at); });
    };
    QDirIterator walk(QString::fromUtf8(from), QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QString file = path.mid(qsizetype(std::strlen(from)) + 1);
        if (!isHandWritten(file))
            continue;
        QFile source(path);
        EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << qPrintable(path);
        folder.write(file, source.readAll());
    }
    QFile truth(QString::fromUtf8(from) + QStringLiteral("/truth.json"));
    EXPECT_TRUE(truth.open(QIODevice::ReadOnly));
    QJsonArray kept;
    for (const QJsonValue entry : QJsonDocument::fromJson(truth.readAll()).array()) {
        if (isHandWritten(entry.toObject().value(QStringLiteral("file")).toString()))
            kept.append(entry);
    }
    folder.write(QStringLiteral("truth.json"), QJsonDocument(kept).toJson());
    return folder.path();
}

} // namespace pellam::test
