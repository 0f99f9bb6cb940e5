// The desktop's "show this file in the file manager" requests, "org.freedesktop.FileManager1", answered by the file
// browser while this application is the user's folder viewer.
#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace pellam {

class AppDoors;

// Object "/org/freedesktop/FileManager1" on `bus`. The name is asked for only while `isViewer` says so, without
// queueing and never taken from an owner; it is asked for again when a mimeapps list changes or the owner lets it go,
// and let go when this application stops being the viewer. Made by main() and kept for the process; main thread
// only. A name the bus refuses leaves one log line and the service unowned.
class FileManagerService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    static constexpr auto name = "org.freedesktop.FileManager1";
    static constexpr auto objectPath = "/org/freedesktop/FileManager1";

    // `isViewer` defaults to FileViewer::isQuillory, `watched` to the folders of the mimeapps lists.
    FileManagerService(AppDoors &doors, QDBusConnection bus, std::function<bool()> isViewer = nullptr,
                       std::optional<QStringList> watched = std::nullopt, QObject *parent = nullptr);
    ~FileManagerService() override;

    bool ownsName() const { return m_owns; }
    // Asks for the name or lets it go, as the viewer test says now.
    void recheck();

signals:
    void ownsNameChanged();

public slots:
    // The file URLs among `uris` are shown in the file browser; other URIs are passed over.
    void ShowItems(const QStringList &uris, const QString &startupId);
    void ShowFolders(const QStringList &uris, const QString &startupId);
    void ShowItemProperties(const QStringList &uris, const QString &startupId);

private:
    void setOwns(bool owns);

    AppDoors &m_doors;
    QDBusConnection m_bus;
    std::function<bool()> m_isViewer;
    QFileSystemWatcher m_lists;
    QDBusServiceWatcher m_owner;
    bool m_owns = false;
};

} // namespace pellam
