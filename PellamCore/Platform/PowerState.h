// Whether the computer asks for restraint: the power-saver profile, a hot thermal zone, running on battery.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace pellam {

// Where the kernel shows its thermal zones and power supplies.
struct PowerFolders
{
    QString thermal = QStringLiteral("/sys/class/thermal");
    QString powerSupply = QStringLiteral("/sys/class/power_supply");
};

// Lives on the main thread. The D-Bus facts (power-profiles-daemon's active profile, UPower's OnBattery) are asked
// for once without waiting and then follow the services' change signals, so a read never blocks; a fact not known
// yet, or a service that is absent, counts as no reason to hold back. The thermal zones and power supplies are read
// from their folders at every call (small kernel files).
class PowerState : public QObject
{
    Q_OBJECT

public:
    using Folders = PowerFolders;

    explicit PowerState(const QDBusConnection &bus = QDBusConnection::systemBus(), Folders folders = {},
                        QObject *parent = nullptr);

    // True when the active power profile is "power-saver".
    bool powerSaver() const { return m_profile == u"power-saver"; }
    // True when a thermal zone is at or above one of its passive, hot or critical trip points.
    bool hot() const;
    // UPower's answer when it has given one; else the power supplies: false when a mains or USB supply is online,
    // true when a battery discharges, nothing when neither is known.
    std::optional<bool> onBattery() const;

    // The first that holds of: power saver, hot, on battery. Unknown facts count as false.
    bool easyGoing() const { return powerSaver() || hot() || onBattery().value_or(false); }

signals:
    // A D-Bus fact changed.
    void changed();

private slots:
    void profilesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);
    void upowerChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    void ask(const QString &service, const QString &path, const QString &interface, const QString &property);
    void take(const QString &property, const QVariant &value);

    QDBusConnection m_bus;
    Folders m_folders;
    QString m_profile;
    std::optional<bool> m_onBattery;
};

} // namespace pellam
