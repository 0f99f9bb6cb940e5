// Occasion folders dressed with a cover from their best photo after a sort, and undressed and removed when an undo
// leaves them holding nothing of the user's.
#pragma once

#include "Model/OccasionCovers.h"

#include <QCoroTask>
#include <QObject>
#include <QThread>
#include <QThreadPool>

namespace pellam {

// Made by the model's services, main thread only. The cover work runs one folder at a time: listing and the comment
// on a low-priority pool of one thread, the best photo awaited, and only EventCover::apply back on the main thread.
// Folders asked for while a task runs join its queue. Nothing fails towards the caller: a folder that can't be
// listed or holds no photo stays plain; one that can't be listed or holds anything else is never removed.
class FolderCovers final : public QObject, public OccasionCovers
{
    Q_OBJECT

public:
    FolderCovers();
    ~FolderCovers() override;

    void cover(const QSet<FileUrl> &folders) override;
    // Synchronous: a folder holding only the cover's own files is undressed, then removed with rmdir when empty;
    // never a recursive delete.
    void uncover(const QList<HistoryEntry> &entries) override;

signals:
    // The queue ran dry: every folder asked for is dressed, or passed over.
    void coversDone();

private:
    QCoro::Task<> run();
    static void undress(const FileUrl &folder);

    QThreadPool m_pool;
    QList<FileUrl> m_queue;
    bool m_running = false;
};

} // namespace pellam
