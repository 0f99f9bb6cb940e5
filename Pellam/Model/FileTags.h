// Tags put on and taken off files in the file manager.
#pragma once

#include "Foundation/FileUrl.h"

#include <QList>
#include <QObject>
#include <QString>

namespace pellam {

// Made and owned by the application model; main thread only. It keeps nothing: the tags live on the files. Each call
// tells what was done with `told`, a file it couldn't tag or untag included.
class FileTags : public QObject
{
    Q_OBJECT

public:
    void tag(const QList<FileUrl> &files, const QString &tagName);
    void untag(const QList<FileUrl> &files, const QString &tagName);

signals:
    void told(const QString &sentence);
};

} // namespace pellam
