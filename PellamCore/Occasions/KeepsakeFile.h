// A keepsake being written: a hidden file beside the output that takes the output's name only once it is complete.
#pragma once

#include "Foundation/FileUrl.h"

#include <QString>

namespace pellam {

// Owns the hidden working file until commit() gives it the output's name; destroyed before that, it removes the
// working file, so a failed or cancelled keepsake leaves the folder as it was. One thread at a time.
class KeepsakeFile
{
public:
    explicit KeepsakeFile(FileUrl output);
    ~KeepsakeFile();
    KeepsakeFile(const KeepsakeFile &) = delete;
    KeepsakeFile &operator=(const KeepsakeFile &) = delete;

    // Where the keepsake is written meanwhile: ".<output name>-<random>.partial" in the output's folder.
    const QString &workingPath() const { return m_working; }

    // Moves the working file to the output or, when anything has that name already (an earlier keepsake, a file of
    // the user's, a folder), to the first free numbered name beside it, never replacing it; answers where it went.
    // Throws std::system_error with the system's reason (a missing folder, say); the working file is then removed.
    [[nodiscard]] FileUrl commit();

private:
    FileUrl m_output;
    QString m_working;
    bool m_committed = false;
};

} // namespace pellam
