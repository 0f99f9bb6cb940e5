// Software updates: on Linux the package manager brings them, so there is nothing to check online.
#pragma once

#include "Outside/Notifier.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

namespace pellam {

// One per process (shared()), made on first use; tests make their own. Main thread only. Nothing here goes online or
// fails: a notification nobody took leaves its answer to the caller.
class Updates : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canCheck READ canCheck CONSTANT)

public:
    // Posts a desktop notification: true when a notification server took it.
    using Post = std::function<QCoro::Task<bool>(Notifier::Note)>;

    explicit Updates(Post post, QObject *parent = nullptr);
    // Through the application's notifier; owned by the application object.
    static Updates &shared();

    // A check can always be asked for.
    bool canCheck() const { return true; }
    // Tells where updates come from in a notification. Gives the sentence back when no notification server took
    // it, for the window to say; nothing when one did.
    QCoro::Task<QString> checkForUpdates();

private:
    Post m_post;
};

} // namespace pellam
