// The model's hooks into the computer's state: easy-going, memory running short, the login item and the default
// folders.
#include "Model/AppModel.h"

#include "Look/Localized.h"
#include "Look/Thumbnails.h"

#include "Platform/LoginItem.h"
#include "Platform/UserFolders.h"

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
        setMessage(localized(QStringLiteral("Quillory couldn’t change its login setting: ")) +
                   QString::fromUtf8(error.what()));
    }
    readLoginItem();
}

QList<FileUrl> AppModel::defaultFolders()
{
    QList<FileUrl> folders;
    for (const auto &folder : {UserFolders::downloads(), UserFolders::desktop()}) {
        if (folder)
            folders.append(*folder);
    }
    const auto screenshots = UserFolders::screenshots();
    if (screenshots && !folders.contains(*screenshots))
        folders.append(*screenshots);
    return folders;
}

} // namespace pellam
