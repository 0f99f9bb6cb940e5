// A failed move told as one sentence for the user, with the reason in plain words.
#pragma once

#include "Foundation/FileUrl.h"

#include <QString>

#include <string>
#include <system_error>

namespace pellam {

// code() is the reason (the system's errno or a MoveError), for callers that act on it; what() is one sentence for
// the user that names files and folders by their names only, never by their paths, and never quotes the system's own
// text. A plain value; any thread.
class MoveFailure : public std::system_error
{
public:
    MoveFailure(std::error_code reason, const QString &sentence);

    // "“a.pdf” couldn't be renamed to “b.pdf”: <reason>." within one folder, else "“a.pdf” couldn't be moved to
    // “Bills”: <reason>."
    static MoveFailure ofMove(std::error_code reason, const FileUrl &from, const FileUrl &to);

    const char *what() const noexcept override { return m_sentence.c_str(); }

private:
    std::string m_sentence;
};

// The reason in plain words, to follow a colon or stand in brackets ("the drive is full"). Errors without words of
// their own give their number.
QString inPlainWords(const std::error_code &reason);

// A name in curly quotes, as every sentence shows it.
QString quotedName(const QString &name);

} // namespace pellam
