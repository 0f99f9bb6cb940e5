/*
 * Checks the variable's folder on disk at every call, so its removal sends later callers to the
 * temporary folder.
 */
#include "Platform/RuntimeFolder.h"

#include <QDir>
#include <QFileInfo>

namespace pellam::RuntimeFolder {

QString path()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isAbsolute() && QFileInfo(runtime).isDir())
        return runtime;
    return QDir::tempPath();
}

} // namespace pellam::RuntimeFolder
