// The island of a normal run until the island lands: its notes go out as desktop notifications.
#pragma once

#include "Model/Island.h"

namespace pellam {

// Made by the shell for the model's services. Main thread only; the working state and the sorted files show nothing,
// and a note the notification server refuses is left out (Notifier logs it).
class NotifyingIsland final : public Island
{
public:
    void working(int) override {}
    void show(const QList<Sorted> &) override {}
    void note(const QString &headline, const QString &detail) override;
};

} // namespace pellam
