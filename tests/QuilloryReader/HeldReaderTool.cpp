// The reader tool with readings the tests hold: a request for a named pipe waits until the test has opened and closed
// the pipe's writing end, then is read as the real tool reads it (and refused). Built for the tests alone.
#include "PictureReading.h"
#include "ReaderTool.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns once the pipe at `path` has been written to its end; at once for anything that is no named pipe.
void waitForPipe(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status = {};
    if (::lstat(native.constData(), &status) != 0 || !S_ISFIFO(status.st_mode))
        return;
    const int pipe = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (pipe < 0)
        return;
    char bytes[256];
    while (::read(pipe, bytes, sizeof bytes) > 0) {
    }
    ::close(pipe);
}

} // namespace

int main()
{
    pellam::reader::run([](const pellam::reader::ReaderRequest &request, pellam::reader::Recognizers &recognizers) {
        waitForPipe(request.image);
        return pellam::reader::readPicture(request, recognizers);
    });
}
