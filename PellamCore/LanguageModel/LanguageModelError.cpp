// The errors of one model call.
#include "LanguageModel/LanguageModelError.h"

namespace pellam {

LanguageModelError::LanguageModelError(Kind kind, QString description)
    : m_kind(kind), m_description(std::move(description)), m_what(m_description.toUtf8())
{}

} // namespace pellam
