// The folder icon through GIO metadata and ".directory".
#include "Platform/FolderIcon.h"

#include "Foundation/Logging.h"
#include "Platform/FileWriting.h"

#include <QDir>
#include <QFile>
#include <QUrl>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace pellam::FolderIcon {
namespace {

constexpr auto iconAttribute = "metadata::custom-icon";

struct Unref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
using GFilePointer = std::unique_ptr<GFile, Unref>;

QString picturePath(const FileUrl &folder)
{
    return QDir(folder.path()).filePath(QString::fromLatin1(pictureName));
}

QString directoryPath(const FileUrl &folder)
{
    return QDir(folder.path()).filePath(u".directory"_s);
}

QByteArray pictureUri(const FileUrl &folder)
{
    return QUrl::fromLocalFile(picturePath(folder)).toEncoded();
}

QByteArray ourDirectory(const FileUrl &folder)
{
    return "[Desktop Entry]\nIcon=" + picturePath(folder).toUtf8() + '\n';
}

GFilePointer gioFile(const FileUrl &folder)
{
    return GFilePointer(g_file_new_for_path(QFile::encodeName(folder.path()).constData()));
}

bool setGioIcon(const FileUrl &folder, const char *uri)
{
    GError *error = nullptr;
    const GFilePointer file = gioFile(folder);
    const bool set =
        uri ? g_file_set_attribute_string(file.get(), iconAttribute, uri, G_FILE_QUERY_INFO_NONE, nullptr, &error)
            : g_file_set_attribute(file.get(), iconAttribute, G_FILE_ATTRIBUTE_TYPE_INVALID, nullptr,
                                   G_FILE_QUERY_INFO_NONE, nullptr, &error);
    if (!set) {
        qCDebug(logPlatform) << "No GIO folder icon for" << folder.path() << ":" << error->message;
        g_error_free(error);
    }
    return set;
}

std::optional<QByteArray> readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Ours when the folder has none, or still the one we wrote; a ".directory" of the user's is never touched.
bool writeDirectory(const FileUrl &folder)
{
    const auto existing = readAll(directoryPath(folder));
    if (existing && *existing != ourDirectory(folder))
        return false;
    if (QFile::exists(directoryPath(folder)) && !existing)
        return false;
    try {
        FileWriting::writeAtomically(FileUrl::fromPath(directoryPath(folder)), ourDirectory(folder));
        return true;
    } catch (const std::exception &error) {
        qCWarning(logPlatform) << "No .directory icon for" << folder.path() << ":" << error.what();
        return false;
    }
}

} // namespace

QString gioIcon(const FileUrl &folder)
{
    GError *error = nullptr;
    const GFilePointer file = gioFile(folder);
    GFileInfo *info = g_file_query_info(file.get(), iconAttribute, G_FILE_QUERY_INFO_NONE, nullptr, &error);
    if (!info) {
        g_error_free(error);
        return {};
    }
    const char *value = g_file_info_get_attribute_string(info, iconAttribute);
    const QString icon = value ? QString::fromUtf8(value) : QString();
    g_object_unref(info);
    return icon;
}

bool apply(const FileUrl &folder, const QByteArray &png)
{
    try {
        FileWriting::writeAtomically(FileUrl::fromPath(picturePath(folder)), png);
    } catch (const std::exception &error) {
        qCWarning(logPlatform) << "No folder icon for" << folder.path() << ":" << error.what();
        return false;
    }
    const bool gio = setGioIcon(folder, pictureUri(folder).constData());
    const bool dolphin = writeDirectory(folder);
    return gio || dolphin;
}

bool isOwnFile(const FileUrl &folder, const QString &name)
{
    if (name == QLatin1StringView(pictureName))
        return true;
    return name == u".directory" && readAll(directoryPath(folder)) == ourDirectory(folder);
}

void remove(const FileUrl &folder)
{
    if (gioIcon(folder).toUtf8() == pictureUri(folder))
        setGioIcon(folder, nullptr);
    if (readAll(directoryPath(folder)) == ourDirectory(folder))
        QFile::remove(directoryPath(folder));
    QFile::remove(picturePath(folder));
}

} // namespace pellam::FolderIcon
