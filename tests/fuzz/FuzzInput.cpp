// The fuzz targets' temporary folder and log filter.
#include "fuzz/FuzzInput.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace pellam::fuzz {
namespace {

void dropRoutineMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Debug, info and warning messages end here unprinted, as this handler takes the place of Qt's
    // own output.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

const QTemporaryDir &folder()
{
    // Made by the first call and shared by every later one. The destructor that removes the folder
    // runs at a normal exit; abort() skips it, so the folder stays behind then.
    static const QTemporaryDir made;
    if (!made.isValid()) {
        std::fprintf(stderr, "No temporary folder for the fuzz inputs: %s\n", qPrintable(made.errorString()));
        std::abort();
    }
    return made;
}

} // namespace

FileUrl fileHolding(QByteArrayView bytes, const QString &name)
{
    const QString path = folder().filePath(name);
    QFile file(path);
    // A short write counts as a failure too, so a target can't run on half an input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), bytes.size()) != bytes.size()) {
        std::fprintf(stderr, "Fuzz input not written to %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        std::abort();
    }
    // The bytes may still sit in QFile's buffer here; its destructor flushes and closes the file
    // before the caller gets to read it.
    return FileUrl::fromPath(path);
}

} // namespace pellam::fuzz

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(pellam::fuzz::dropRoutineMessages);
    return 0;
}
