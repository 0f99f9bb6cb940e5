// Word from the kernel that a volume was mounted or unmounted where the desktop mounts removable media.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/MountTable.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QSocketNotifier;

namespace pellam {

// Lives on the thread that makes it (the main thread in the application) and signals there. It keeps the last table
// it read; the volumes below the roots in that table at its start are taken as known, so they bring no report. Where
// the kernel's file can't be opened it reports only what compare() is handed, with one log line. Nothing fails.
class MountWatch : public QObject
{
    Q_OBJECT

public:
    struct Sources
    {
        // The file the kernel marks with POLLPRI on every change of this process's mounts; empty: none is watched.
        QString events;
        // The mount table as it is now.
        std::function<QList<MountTable::Mount>()> table;
        // Where removable media are mounted: only volumes below these are reported.
        QStringList roots;
    };
    // This process's mounts below the desktop's removable-media roots, watched through "/proc/self/mountinfo".
    static Sources kernel();

    explicit MountWatch(Sources sources, QObject *parent = nullptr);
    ~MountWatch() override;

    bool isWatching() const { return m_notifier != nullptr; }
    // Reports the volumes below the roots that `table` has and the last table had not, then those it lost, each in
    // the table's order; `table` becomes the last table. The kernel's word of a change comes here with a fresh read.
    void compare(const QList<MountTable::Mount> &table);

signals:
    void mounted(const pellam::FileUrl &volume);
    void unmounted(const pellam::FileUrl &volume);

private:
    Sources m_sources;
    QList<FileUrl> m_volumes;
    int m_descriptor = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace pellam
