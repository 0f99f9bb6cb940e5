// Drawing the widgets and the gallery into PNGs.
#include "WidgetShots.h"

#include "WidgetHost.h"

#include "Platform/SettingsPortal.h"

#include <QDir>
#include <QEventLoop>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::WidgetShots {
namespace {

// Enough bills and renewals to fill the large size, a few due soon.
WidgetSnapshot madeUp(const QDateTime &now)
{
    // Eight titles, as many as face() shows in the large family. The order sets the dates, and the
    // word "Pay" decides which ones get an amount.
    const QStringList titles = {u"Pay MSEDCL"_s,        u"Pay Figma, Inc."_s,     u"Renew passport"_s,
                                u"Pay Acme Rentals"_s,  u"Renew car insurance"_s, u"Pay Studio rent"_s,
                                u"Renew domain name"_s, u"Pay City Water"_s};
    WidgetSnapshot snapshot{.waiting = 12, .sortedToday = 7, .sortedThisWeek = 34};
    for (int n = 0; n < titles.size(); ++n) {
        // Five days apart starting tomorrow: 1, 6, 11 and so on up to 36 days from `now`.
        WidgetSnapshot::Due due{.title = titles[n], .date = now.addDays(1 + 5 * n)};
        if (titles[n].startsWith(u"Pay"_s))
            due.amount = u"$%1.00"_s.arg(45 * (n + 1));
        snapshot.comingUp.append(due);
    }
    return snapshot;
}

// Once the window has drawn a frame: its layouts are then settled.
QString shoot(QQuickWindow *window, const QString &folder, const QString &name)
{
    const QString file = QDir(folder).filePath(name);
    if (window) {
        QEventLoop drawn;
        QObject::connect(window, &QQuickWindow::frameSwapped, &drawn, &QEventLoop::quit);
        // Ends the wait if no frame comes; the picture is then still tried below.
        QTimer::singleShot(std::chrono::seconds(10), &drawn, &QEventLoop::quit);
        window->update();
        drawn.exec();
    }
    // A null window, from a refused place() or a gallery that couldn't be made, ends in the same
    // exception as a failed save.
    if (!window || !window->grabWindow().save(file))
        throw std::runtime_error("can't draw " + file.toStdString());
    return file;
}

} // namespace

QStringList take(const QString &folder)
{
    // Declared before the host, so it is destroyed after it: the host's destructor may still write
    // its settings file into this folder.
    QTemporaryDir scratch;
    if (!scratch.isValid() || !QDir().mkpath(folder))
        throw std::runtime_error("no folder for the pictures: " + folder.toStdString());
    const FileUrl summary = FileUrl::fromPath(scratch.filePath(u"widget.json"_s));
    // Written before the host is made, because the host's timeline reads the summary while it is
    // constructed.
    madeUp(QDateTime::currentDateTimeUtc()).save(summary);
    WidgetHost host({.summary = summary,
                     .config = FileUrl::fromPath(scratch.filePath(u"widgets.conf"_s)),
                     .autostart = FileUrl::fromPath(scratch.filePath(u"autostart.desktop"_s))});

    QStringList written;
    // Each pass gives four widget pictures and one gallery, ten files in all.
    for (const bool dark : {false, true}) {
        const QString scheme = dark ? u"dark"_s : u"light"_s;
        // Set before placing, as open() hands the current scheme to a new window.
        host.applySetting(SettingsPortal::appearanceGroup, SettingsPortal::colorSchemeKey, dark ? 1u : 2u);
        for (const WidgetKinds::Description &kind : WidgetKinds::all()) {
            for (const WidgetFamily family : kind.families) {
                QQuickWindow *window = host.place(kind.code, WidgetKinds::code(family));
                written.append(
                    shoot(window, folder, u"%1-%2-%3.png"_s.arg(kind.code, WidgetKinds::code(family), scheme)));
                // Removed before the next is placed, so each widget is drawn alone at the top of
                // the column.
                host.remove(window);
            }
        }
        host.showGallery();
        QQuickWindow *gallery = host.galleryWindow();
        gallery->resize(gallery->width(), gallery->property("fullHeight").toInt());
        written.append(shoot(host.galleryWindow(), folder, u"gallery-%1.png"_s.arg(scheme)));
    }
    return written;
}

} // namespace pellam::WidgetShots
