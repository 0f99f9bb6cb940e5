// Lines of the reader tool's standard input, read without taking a byte past the line asked for.
#include "LineInput.h"

#include <cerrno>
#include <unistd.h>

namespace pellam::reader {

std::optional<QByteArray> nextLine(int fd, qsizetype longest)
{
    QByteArray line;
    bool tooLong = false;
    for (;;) {
        char byte = 0;
        const ssize_t got = ::read(fd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        if (byte == '\n')
            return tooLong ? QByteArray() : line;
        if (line.size() >= longest) {
            tooLong = true;
            line.clear();
        }
        if (!tooLong)
            line.append(byte);
    }
}

} // namespace pellam::reader
