// The model's hooks into the computer's state: easy-going, memory running short and the login item.
#include "Model/AppModel.h"
#include "Model/UserMessage.h"

#include "Look/Localized.h"
#include "Look/Thumbnails.h"

#include "Platform/LoginItem.h"

namespace pellam {

bool AppModel::easyGoing() const
{
    return m_power->easyGoing();
}

// The thumbnails are the largest cache the model can let go of.
void AppModel::watchMemory()
{
    connect(this, &AppModel::memoryShort, this, [] { Thumbnails::shared().release(); });
}

void AppModel::readLoginItem()
{
    // An autostart entry needs nobody's approval.
    assign(m_opensAtLogin, LoginItem::isOn(m_services.loginEntry), &AppModel::opensAtLoginChanged);
    assign(m_loginItemNeedsApproval, false, &AppModel::loginItemNeedsApprovalChanged);
}

void AppModel::setOpensAtLogin(bool wanted)
{
    try {
        LoginItem::set(wanted, m_services.loginEntry);
    } catch (const std::exception &error) {
        m_userMessage->setMessage(localized(QStringLiteral("Quillory couldn’t change its login setting: ")) +
                                  QString::fromUtf8(error.what()));
    }
    readLoginItem();
}

} // namespace pellam
