// Telling the launcher and the windows the waiting count.
#include "Outside/DockBadge.h"

#include "Look/AppLogging.h"
#include "Outside/DockFace.h"

#include "Look/Studio.h"
#include "Model/Profile.h"

#include <QDBusMessage>
#include <QGuiApplication>
#include <QPixmap>

namespace pellam::DockBadge {
namespace {

struct State
{
    int shown = -1;
    // The icon without a badge, kept from before the first badge.
    std::optional<QIcon> plainIcon;
};

State &state()
{
    // Built on the first call, not at program load, so the icon member isn't made ahead of main().
    static State shared;
    return shared;
}

void tellLauncher(int count, const QDBusConnection &bus)
{
    auto signal =
        QDBusMessage::createSignal(QStringLiteral("/com/quillory/app"),
                                   QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    // A negative count is sent as 0 and hidden. The launcher interface takes the count as a 64-bit
    // integer, hence the cast.
    const QVariantMap properties{{QStringLiteral("count"), QVariant::fromValue(qint64(std::max(count, 0)))},
                                 {QStringLiteral("count-visible"), count > 0}};
    signal << QStringLiteral("application://%1.desktop").arg(QLatin1String(applicationId)) << properties;
    if (!bus.send(signal))
        qCWarning(logOutside) << "Launcher badge not sent:" << bus.lastError().message();
}

void setWindowIcon(int count)
{
    // A process with only a QCoreApplication has no window icon; the launcher has been told by
    // then.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Taken once, before the first replacement below. Read again later, windowIcon() would return
    // the badged face, and the next badge would be drawn over the old one.
    if (!state().plainIcon)
        state().plainIcon = QGuiApplication::windowIcon();
    if (count < 1) {
        QGuiApplication::setWindowIcon(*state().plainIcon);
        return;
    }
    const QImage face = DockFace::image(count, *state().plainIcon, Studio::instance()->textScale());
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(face)));
}

} // namespace

int shown()
{
    return state().shown;
}

void show(int count, const QDBusConnection &bus)
{
    if (count == state().shown)
        return;
    // Stored before anything is sent, so a failed send is not repeated for the same count; the
    // next different count sends again.
    state().shown = count;
    tellLauncher(count, bus);
    setWindowIcon(count);
}

} // namespace pellam::DockBadge
