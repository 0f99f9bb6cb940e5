// Power and heat facts from power-profiles-daemon, UPower and the kernel's sysfs.
#include "Platform/PowerState.h"

#include "Foundation/Logging.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// Joins facts that arrive over D-Bus with sysfs files read at the moment of asking. The
// constructor subscribes to both services' property changes and asks for the current values;
// replies and signals alike end in take(), which stores the value and emits changed(). onBattery()
// prefers what UPower gave and falls back to sysfs, while hot() reads the thermal zones on every
// call, so heat alone emits nothing here.
const auto profilesService = u"net.hadess.PowerProfiles"_s;
const auto profilesPath = u"/net/hadess/PowerProfiles"_s;
const auto upowerService = u"org.freedesktop.UPower"_s;
const auto upowerPath = u"/org/freedesktop/UPower"_s;
const auto propertiesInterface = u"org.freedesktop.DBus.Properties"_s;

// One line of a kernel file, trimmed; empty when it can't be read.
QString firstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine()).trimmed();
}

std::optional<qint64> numberIn(const QString &path)
{
    // An empty text doesn't parse, so an unreadable file gives nothing and can't pass for a real
    // 0.
    bool ok = false;
    const qint64 number = firstLine(path).toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// A zone is hot once its temperature reaches a passive, hot or critical trip point; other types,
// such as the active ones that start fans, don't count. With "passive" in trip_point_0_type and
// 95000 in trip_point_0_temp, a reading of 95000 is hot and 94999 isn't.
bool zoneIsHot(const QDir &zone)
{
    const auto temperature = numberIn(zone.filePath(u"temp"_s));
    if (!temperature)
        return false;
    const QStringList types = zone.entryList({u"trip_point_*_type"_s}, QDir::Files);
    for (const QString &typeFile : types) {
        const QString type = firstLine(zone.filePath(typeFile));
        if (type != "passive"_L1 && type != "hot"_L1 && type != "critical"_L1)
            continue;
        QString tempFile = typeFile;
        tempFile.replace(u"_type"_s, u"_temp"_s);
        // A trip at 0 or below is passed over, since any ordinary temperature would reach it.
        if (const auto trip = numberIn(zone.filePath(tempFile)); trip && *trip > 0 && *temperature >= *trip)
            return true;
    }
    return false;
}

} // namespace

PowerState::PowerState(const QDBusConnection &bus, Folders folders, QObject *parent)
    : QObject(parent), m_bus(bus), m_folders(std::move(folders))
{
    // Without a bus no value is ever stored, and onBattery() answers from sysfs alone.
    if (!m_bus.isConnected()) {
        qCWarning(logPlatform) << "power facts without D-Bus:" << m_bus.lastError().message();
        return;
    }
    // Subscribed before asking, so a change between the two isn't missed. SLOT() is matched by
    // name and argument types at run time: renaming or retyping a slot breaks this without a
    // compile error.
    m_bus.connect(profilesService, profilesPath, propertiesInterface, u"PropertiesChanged"_s, this,
                  SLOT(profilesChanged(QString, QVariantMap, QStringList)));
    m_bus.connect(upowerService, upowerPath, propertiesInterface, u"PropertiesChanged"_s, this,
                  SLOT(upowerChanged(QString, QVariantMap, QStringList)));
    ask(profilesService, profilesPath, profilesService, u"ActiveProfile"_s);
    ask(upowerService, upowerPath, upowerService, u"OnBattery"_s);
}

bool PowerState::hot() const
{
    const QDir thermal(m_folders.thermal);
    for (const QString &zone : thermal.entryList({u"thermal_zone*"_s}, QDir::Dirs | QDir::System)) {
        if (zoneIsHot(QDir(thermal.filePath(zone))))
            return true;
    }
    return false;
}

std::optional<bool> PowerState::onBattery() const
{
    if (m_onBattery)
        return m_onBattery;
    const QDir supplies(m_folders.powerSupply);
    std::optional<bool> answer;
    for (const QString &name : supplies.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot)) {
        const QDir supply(supplies.filePath(name));
        const QString type = firstLine(supply.filePath(u"type"_s));
        // A connected supply settles the answer at once, whereas a discharging battery only notes
        // it and the loop goes on: with both present the result is false in whatever order they
        // are listed. With neither, it stays unknown.
        if ((type == "Mains"_L1 || type == "USB"_L1) && firstLine(supply.filePath(u"online"_s)) == u'1')
            return false;
        if (type == "Battery"_L1 && firstLine(supply.filePath(u"status"_s)) == "Discharging"_L1)
            answer = true;
    }
    return answer;
}

void PowerState::ask(const QString &service, const QString &path, const QString &interface, const QString &property)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, propertiesInterface, u"Get"_s);
    message << interface << property;
    // The call doesn't block. `this` is the watcher's parent and the connection's context, so a
    // reply that comes after destruction is dropped.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, property](QDBusPendingCallWatcher *call) {
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // An error reply, as when the service isn't there, stores nothing and emits nothing.
        if (reply.isValid())
            take(property, reply.value().variant());
        // Deleted later because the watcher is still emitting the signal that runs this.
        call->deleteLater();
    });
}

// A value of another type is refused, not converted, and leaves the stored one as it was. Each
// accepted value emits changed(), even one equal to the last.
void PowerState::take(const QString &property, const QVariant &value)
{
    if (property == "ActiveProfile"_L1 && value.typeId() == QMetaType::QString)
        m_profile = value.toString();
    else if (property == "OnBattery"_L1 && value.typeId() == QMetaType::Bool)
        m_onBattery = value.toBool();
    else
        return;
    emit changed();
}

void PowerState::profilesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
{
    // The signal also reports other interfaces and properties at this path, so both are checked
    // first.
    if (interface == profilesService && changed.contains(u"ActiveProfile"_s))
        take(u"ActiveProfile"_s, changed.value(u"ActiveProfile"_s));
}

void PowerState::upowerChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
{
    if (interface == upowerService && changed.contains(u"OnBattery"_s))
        take(u"OnBattery"_s, changed.value(u"OnBattery"_s));
}

} // namespace pellam
