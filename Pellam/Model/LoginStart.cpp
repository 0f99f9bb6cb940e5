/*
 * Keeps a flag in step with the autostart entry on disk. Construction and every attempted change
 * end in the same read, so after a failed write the flag again shows what the entry says.
 */
#include "Model/LoginStart.h"

#include "Model/Observed.h"

#include "Look/Localized.h"
#include "Platform/LoginItem.h"

namespace pellam {

LoginStart::LoginStart(FileUrl entry) : m_entry(std::move(entry))
{
    read();
}

void LoginStart::setOpensAtLogin(bool wanted)
{
    try {
        LoginItem::set(wanted, m_entry);
    } catch (const std::exception &error) {
        emit told(localized(QStringLiteral("Quillory couldn’t change its login setting: ")) +
                  QString::fromUtf8(error.what()));
    }
    read();
}

void LoginStart::read()
{
    assignObserved(*this, m_opensAtLogin, LoginItem::isOn(m_entry), &LoginStart::opensAtLoginChanged);
}

} // namespace pellam
