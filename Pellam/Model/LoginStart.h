// Whether Quillory opens when the user logs in: the autostart entry, read and written.
#pragma once

#include "Foundation/FileUrl.h"

#include <QObject>

namespace pellam {

// Made and owned by the application model over the autostart entry's place; main thread only. It keeps what the
// entry said when last read, and tells only of a change. A write that fails is told with `told` and the entry read
// again, so that the switch shows what is on the disk.
class LoginStart : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool opensAtLogin READ opensAtLogin WRITE setOpensAtLogin NOTIFY opensAtLoginChanged)

public:
    // Reads the entry.
    explicit LoginStart(FileUrl entry);

    bool opensAtLogin() const { return m_opensAtLogin; }
    // An autostart entry needs nobody's approval.
    bool loginItemNeedsApproval() const { return false; }
    void setOpensAtLogin(bool wanted);

signals:
    void opensAtLoginChanged();
    void told(const QString &sentence);

private:
    void read();

    FileUrl m_entry;
    bool m_opensAtLogin = false;
};

} // namespace pellam
