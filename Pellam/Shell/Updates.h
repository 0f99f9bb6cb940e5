// Software updates: on Linux the package manager brings them, so there is nothing to check online.
#pragma once

#include <QObject>

namespace pellam {

class AppModel;

// One per process (shared()), made on first use; tests make their own over their model. Main thread only. Nothing
// here goes online or fails.
class Updates : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canCheck READ canCheck CONSTANT)

public:
    explicit Updates(AppModel &model, QObject *parent = nullptr);
    // Over the application's model; owned by the application object.
    static Updates &shared();

    // A check can always be asked for.
    bool canCheck() const { return true; }
    // Tells, through the model's message, where updates come from.
    Q_INVOKABLE void checkForUpdates();

private:
    AppModel &m_model;
};

} // namespace pellam
