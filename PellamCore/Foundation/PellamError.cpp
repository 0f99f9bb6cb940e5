// The engine error's user-facing sentences.
#include "Foundation/PellamError.h"

namespace pellam {

PellamError::PellamError(Kind kind, FileUrl url)
    : m_kind(kind), m_url(std::move(url)), m_what(errorDescription().toUtf8())
{
}

PellamError PellamError::missing(const FileUrl &url)
{
    return PellamError(Kind::missing, url);
}

PellamError PellamError::timedOut()
{
    return PellamError(Kind::timedOut, {});
}

QString PellamError::errorDescription() const
{
    switch (m_kind) {
    case Kind::missing:
        return QStringLiteral("\u201C%1\u201D is no longer there.").arg(m_url.fileName());
    case Kind::timedOut:
        break;
    }
    return QStringLiteral("Reading the file took too long.");
}

} // namespace pellam
