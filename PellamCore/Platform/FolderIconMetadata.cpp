// The folder icon in GIO's metadata store ("metadata::custom-icon"), as GNOME Files, Nemo and Caja read it.
#include "Platform/FolderIcon.h"

#include "Foundation/Logging.h"

#include <QFile>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <memory>

namespace pellam::FolderIcon {
namespace {

// Reads, sets and clears one GIO attribute on a folder. GIO reports failure through a GError that
// the caller must free, and the objects it returns are reference-counted, so each path here
// releases what it was given.
constexpr auto iconAttribute = "metadata::custom-icon";

// Lets unique_ptr drop a GObject reference instead of calling delete, which would be wrong for
// GLib's memory.
struct Unref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
using GFilePointer = std::unique_ptr<GFile, Unref>;

GFilePointer gioFile(const FileUrl &folder)
{
    return GFilePointer(g_file_new_for_path(QFile::encodeName(folder.path()).constData()));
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
    // The text belongs to `info`, so it is copied into a QString before the unref below. A folder
    // without a custom icon gives null here, not an error.
    const char *value = g_file_info_get_attribute_string(info, iconAttribute);
    const QString icon = value ? QString::fromUtf8(value) : QString();
    g_object_unref(info);
    return icon;
}

bool setGioIcon(const FileUrl &folder, const QByteArray &uri)
{
    GError *error = nullptr;
    const GFilePointer file = gioFile(folder);
    // An empty `uri` takes the second branch, where the invalid type with a null value tells GIO
    // to remove the attribute.
    const bool set = !uri.isEmpty() ? g_file_set_attribute_string(file.get(), iconAttribute, uri.constData(),
                                                                  G_FILE_QUERY_INFO_NONE, nullptr, &error)
                                    : g_file_set_attribute(file.get(), iconAttribute, G_FILE_ATTRIBUTE_TYPE_INVALID,
                                                           nullptr, G_FILE_QUERY_INFO_NONE, nullptr, &error);
    if (!set) {
        // GIO fills `error` whenever it returns false, so the message can be read here.
        qCDebug(logPlatform) << "No GIO folder icon for" << folder.path() << ":" << error->message;
        g_error_free(error);
    }
    return set;
}

} // namespace pellam::FolderIcon
