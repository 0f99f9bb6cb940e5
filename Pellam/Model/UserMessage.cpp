// The sentence for the user.
#include "Model/UserMessage.h"

#include "Model/Observed.h"

namespace pellam {

void UserMessage::setMessage(const std::optional<QString> &message)
{
    assignObserved(*this, m_message, message, &UserMessage::messageChanged);
}

} // namespace pellam
