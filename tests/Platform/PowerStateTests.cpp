#include "Platform/PowerState.h"

#include "Support/Patience.h"
#include "Support/PrivateBus.h"
#include "Support/TempFolder.h"

#include <QDBusMessage>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// power-profiles-daemon's one property, as the real service exports it.
class FakeProfiles : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.hadess.PowerProfiles")
    Q_PROPERTY(QString ActiveProfile MEMBER activeProfile)

public:
    QString activeProfile = u"balanced"_s;
};

// UPower's OnBattery.
class FakeUPower : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower")
    Q_PROPERTY(bool OnBattery MEMBER onBattery)

public:
    bool onBattery = false;
};

// The three arguments are the interface, the changed values and the names of properties that
// changed without a value. The last is empty here but must be sent, as it is part of the signal's
// signature. The fake's own property is left alone, so the new value travels in the signal only.
void announce(QDBusConnection &bus, const QString &path, const QString &interface, const QString &property,
              const QVariant &value)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(path, u"org.freedesktop.DBus.Properties"_s, u"PropertiesChanged"_s);
    signal << interface << QVariantMap{{property, value}} << QStringList{};
    bus.send(signal);
}

// Paths that do not exist until a test writes there, which keeps the heat and batteries of the
// machine running the tests out of the result.
PowerState::Folders noFolders(const test::TempFolder &folder)
{
    return {folder.filePath(u"thermal"_s), folder.filePath(u"power_supply"_s)};
}

} // namespace

TEST(PowerState, DBusFactsFollowTheServicesSignals)
{
    const test::PrivateBus privateBus;
    ASSERT_TRUE(privateBus.isRunning());
    QDBusConnection services = privateBus.connect(u"services"_s);
    FakeProfiles profiles;
    FakeUPower upower;
    ASSERT_TRUE(
        services.registerObject(u"/net/hadess/PowerProfiles"_s, &profiles, QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(services.registerObject(u"/org/freedesktop/UPower"_s, &upower, QDBusConnection::ExportAllProperties));
    // The names are claimed after the objects are in place, so whoever finds a service by name
    // also finds its properties.
    ASSERT_TRUE(services.registerService(u"net.hadess.PowerProfiles"_s));
    ASSERT_TRUE(services.registerService(u"org.freedesktop.UPower"_s));

    const test::TempFolder folder;
    PowerState state(privateBus.connect(u"client"_s), noFolders(folder));
    QSignalSpy changes(&state, &PowerState::changed);
    EXPECT_FALSE(state.easyGoing()); // nothing known yet: no reason to hold back
    // One change is expected for each service's first answer. They may arrive together or apart,
    // so the loop counts them and does not rely on one wait for each.
    while (changes.size() < 2)
        ASSERT_TRUE(changes.wait(test::patience()));
    EXPECT_FALSE(state.powerSaver());
    EXPECT_EQ(state.onBattery(), false);
    EXPECT_FALSE(state.easyGoing());

    announce(services, u"/net/hadess/PowerProfiles"_s, u"net.hadess.PowerProfiles"_s, u"ActiveProfile"_s,
             u"power-saver"_s);
    ASSERT_TRUE(changes.wait(test::patience()));
    EXPECT_TRUE(state.powerSaver());
    EXPECT_TRUE(state.easyGoing());

    announce(services, u"/net/hadess/PowerProfiles"_s, u"net.hadess.PowerProfiles"_s, u"ActiveProfile"_s,
             u"performance"_s);
    announce(services, u"/org/freedesktop/UPower"_s, u"org.freedesktop.UPower"_s, u"OnBattery"_s, true);
    // The spy is never cleared, so the count runs on: two first answers, one for the power saver
    // and two for the signals just sent make five.
    while (changes.size() < 5)
        ASSERT_TRUE(changes.wait(test::patience()));
    EXPECT_FALSE(state.powerSaver());
    EXPECT_EQ(state.onBattery(), true);
    // The power saver is off again, so running on battery is reason enough by itself.
    EXPECT_TRUE(state.easyGoing());
}

TEST(PowerState, HeatAndPowerSuppliesFromTheKernelFolders)
{
    const test::TempFolder folder;
    const PowerState state(QDBusConnection(u"not connected"_s), noFolders(folder));
    EXPECT_FALSE(state.hot());
    EXPECT_EQ(state.onBattery(), std::nullopt); // nothing known is not easy-going
    EXPECT_FALSE(state.easyGoing());

    // The kernel gives temperatures in thousandths of a degree, so this is 88 °C: above the active
    // trip at 60 and below the passive one at 90. Reaching 90 exactly, further down, already
    // counts as hot.
    folder.write(u"thermal/thermal_zone0/temp"_s, "88000\n");
    folder.write(u"thermal/thermal_zone0/trip_point_0_type"_s, "active\n");
    folder.write(u"thermal/thermal_zone0/trip_point_0_temp"_s, "60000\n");
    folder.write(u"thermal/thermal_zone0/trip_point_1_type"_s, "passive\n");
    folder.write(u"thermal/thermal_zone0/trip_point_1_temp"_s, "90000\n");
    EXPECT_FALSE(state.hot()); // past a fan's trip only
    folder.write(u"thermal/thermal_zone0/temp"_s, "90000\n");
    EXPECT_TRUE(state.hot());
    EXPECT_TRUE(state.easyGoing());

    folder.write(u"power_supply/BAT0/type"_s, "Battery\n");
    folder.write(u"power_supply/BAT0/status"_s, "Discharging\n");
    EXPECT_EQ(state.onBattery(), true);
    // Mains power that is online outweighs a battery that still says it is discharging.
    folder.write(u"power_supply/AC/type"_s, "Mains\n");
    folder.write(u"power_supply/AC/online"_s, "1\n");
    EXPECT_EQ(state.onBattery(), false);
}

#include "PowerStateTests.moc"
