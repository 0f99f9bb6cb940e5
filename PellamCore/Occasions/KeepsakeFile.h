// A keepsake being written: a hidden file beside the output that replaces it only once it is complete.
#pragma once

#include "Foundation/FileUrl.h"

#include <QString>

namespace pellam {

// Owns the hidden working file until commit() renames it over the output; destroyed before that, it removes the
// working file, so a failed or cancelled keepsake leaves the earlier one as it was. One thread at a time.
class KeepsakeFile
{
public:
    explicit KeepsakeFile(FileUrl output);
    ~KeepsakeFile();
    KeepsakeFile(const KeepsakeFile &) = delete;
    KeepsakeFile &operator=(const KeepsakeFile &) = delete;

    // Where the keepsake is written meanwhile: ".<output name>-<random>.partial" in the output's folder.
    const QString &workingPath() const { return m_working; }

    // Renames the working file over the output. Throws std::system_error with the system's reason (a folder at the
    // output, a missing folder); the working file is then removed and the output left alone.
    void commit();

private:
    FileUrl m_output;
    QString m_working;
    bool m_committed = false;
};

} // namespace pellam
