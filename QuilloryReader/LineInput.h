// Lines of the reader tool's standard input, read without taking a byte past the line asked for.
#pragma once

#include <QByteArray>

#include <optional>

namespace pellam::reader {

// The next line of file descriptor `fd`, without its line feed; nothing at the end of input (a last line without a
// line feed counts as ended input). Reads one byte at a time, so what follows the line stays in the pipe for
// whoever waits to write it. A line longer than `longest` bytes is read to its end and given as an empty line.
// Blocks; one caller at a time.
std::optional<QByteArray> nextLine(int fd, qsizetype longest);

} // namespace pellam::reader
