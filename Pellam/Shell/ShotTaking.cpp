// What the pictures share.
#include "Shell/ShotTaking.h"

#include "Model/NeedsYou.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QQuickWindow>

#include <stdexcept>

namespace pellam::ShotTaking {

// These are bindings, not fixed colours, so the menus follow when the look changes.
const char *const menuPalette = R"(
    palette.window: EnvironmentValues.palette.card
    palette.base: EnvironmentValues.palette.card
    palette.windowText: EnvironmentValues.palette.ink
    palette.text: EnvironmentValues.palette.ink
    palette.highlight: EnvironmentValues.palette.accent
    palette.highlightedText: EnvironmentValues.palette.onInk
)";

bool waitFor(const std::function<bool()> &done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    // `done` is asked before the first pass, so a state already reached costs no time. The 20 ms
    // limit keeps a steady stream of events from holding off the deadline.
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // Asked once more, so a state that came in the last pass counts even if the time ran out.
    return done();
}

void settleBadge(const NeedsYou &needsYou)
{
    // The result is dropped: after 3 s the picture is taken with whatever the badge shows.
    waitFor([&needsYou] { return !needsYou.holdsBackCount(); }, 3000);
    QCoreApplication::processEvents();
}

void save(QQuickWindow &window, QObject &holder, const QString &look, const QString &file, QStringList &written)
{
    holder.setProperty("look", look);
    QCoreApplication::processEvents();
    // Cells a view let go of are deleted later, which no event loop does here: they would still be drawn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Taken only after the events above, so the bindings on `look` have been followed.
    const QImage picture = window.grabWindow();
    if (picture.isNull() || !picture.save(file))
        throw std::runtime_error("The picture " + file.toStdString() + " could not be drawn or written");
    written.append(file);
}

} // namespace pellam::ShotTaking
