// The engine's own error: a file that is gone, or a step that ran past its time limit.
#pragma once

#include "Foundation/FileUrl.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace pellam {

class PellamError : public std::exception
{
public:
    enum class Kind { missing, timedOut };

    static PellamError missing(const FileUrl &url);
    static PellamError timedOut();

    Kind kind() const { return m_kind; }
    // The file of `missing`; empty for `timedOut`.
    const FileUrl &url() const { return m_url; }

    // The one sentence the user sees.
    QString errorDescription() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    PellamError(Kind kind, FileUrl url);

    Kind m_kind;
    FileUrl m_url;
    QByteArray m_what;
};

} // namespace pellam
