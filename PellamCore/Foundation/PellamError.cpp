// The engine error's user-facing sentences.
#include "Foundation/PellamError.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// Builds the sentence once, at construction, and keeps it as UTF-8 so that what() can return a
// lasting pointer. m_what must stay declared after m_kind and m_url, because errorDescription()
// reads both while initialising it.
PellamError::PellamError(Kind kind, FileUrl url)
    : m_kind(kind), m_url(std::move(url)), m_what(errorDescription().toUtf8())
{}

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
        return u"\u201C%1\u201D is no longer there."_s.arg(m_url.fileName());
    case Kind::timedOut:
        break;
    }
    return u"Reading the file took too long."_s;
}

} // namespace pellam
