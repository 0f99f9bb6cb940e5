// The desktop plug-in's table: the calls into GIO that the engine makes, for the default applications, the folder
// icon and the file indexer.
#pragma once

#include "Async/CancelToken.h"
#include "Foundation/FileUrl.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace pellam {

// One pointer per public function of DefaultApp, FolderIcon's GIO metadata and TrackerSearch, which document them;
// the engine's definitions of those functions pass each call through this table. Without the plug-in they answer as
// a desktop without GIO would: no application is set and none starts, the metadata holds no icon and takes none, no
// indexer answers and a path's URI is empty.
struct DesktopCalls
{
    std::optional<QString> (*open)(const FileUrl &file);
    QString (*folderApplication)();
    QStringList (*folderApplications)();
    QString (*applicationName)(const FileUrl &file);
    QString (*gioIcon)(const FileUrl &folder);
    bool (*setGioIcon)(const FileUrl &folder, const QByteArray &uri);
    std::optional<QString> (*endpoint)();
    QString (*uriOf)(const QString &path);
    std::optional<QStringList> (*firstColumn)(const QString &endpoint, const QString &sparql,
                                              const QHash<QString, QString> &bindings, const CancelToken &token);

    static constexpr char plugIn[] = "QuilloryDesktop";
    static constexpr char plugInEntry[] = "quilloryDesktop";
};

} // namespace pellam
