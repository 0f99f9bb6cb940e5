// The folders the user chose to watch, in the user's order: adding, watching and removing one.
#pragma once

#include "Foundation/FileUrl.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace pellam {

class FolderChooser;
class UserDefaults;

// Made and owned by the application model over its preferences file and the folder chooser; main thread only. It
// owns the list; what a change means for the watcher, the pages and the index is announced by signal. Assignments
// follow the model's rules (store always, tell only of a change). Nothing here fails: a chooser closed without a
// folder adds nothing.
class WatchedFolders : public QObject
{
    Q_OBJECT

public:
    WatchedFolders(std::shared_ptr<UserDefaults> defaults, std::shared_ptr<FolderChooser> chooser);

    // Downloads, Desktop and the screenshot folder when it differs from both; the folders the desktop doesn't name
    // are left out.
    static QList<FileUrl> defaultFolders();
    // Further places to offer; none exists on this platform (no Mail attachments folder, no iCloud Drive).
    struct ExtraPlace
    {
        QString id;
        QString title;
        QString detail;
        FileUrl url;
    };
    static QList<ExtraPlace> extraPlaces() { return {}; }

    const QList<FileUrl> &folders() const { return m_folders; }
    // Every assignment writes "folders" and announces `assigned`.
    void setFolders(const QList<FileUrl> &value);
    // The folders of the last run, taken at start without writing them back or telling anyone.
    void startWith(QList<FileUrl> folders) { m_folders = std::move(folders); }

    // Asks for a folder; one chosen is watched (once), then announced by `chosen`.
    void addFolder();
    // Watches the folder and announces `added`, unless it is watched already.
    void watch(const FileUrl &folder);
    // Announces `removing`, stops watching the folder, then announces `removed`.
    void removeFolder(const FileUrl &folder);

signals:
    void foldersChanged();
    // The list was assigned, changed or not: the watcher and the index follow it.
    void assigned();
    void added(const pellam::FileUrl &folder);
    void chosen(const pellam::FileUrl &folder);
    void removing(const pellam::FileUrl &folder);
    void removed(const pellam::FileUrl &folder);

private:
    static QCoro::Task<> chooseAndAdd(QPointer<WatchedFolders> self, std::shared_ptr<FolderChooser> chooser);

    std::shared_ptr<UserDefaults> m_defaults;
    std::shared_ptr<FolderChooser> m_chooser;
    QList<FileUrl> m_folders;
};

} // namespace pellam
