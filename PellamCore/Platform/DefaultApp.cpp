// The default application of a file's type through GIO's content types and desktop entries.
#include "Platform/DefaultApp.h"

#include "Foundation/Logging.h"

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace pellam::DefaultApp {
namespace {

struct Unref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using GPointer = std::unique_ptr<T, Unref>;

// The error's message as the reason, freeing the error.
QString reasonOf(GError *error)
{
    QString reason = QString::fromUtf8(error->message);
    g_error_free(error);
    if (!reason.endsWith(u'.'))
        reason += u'.';
    return reason;
}

// The file's content type from its name and first bytes; none, with the error, when it can't be read.
GPointer<GFileInfo> typeInfo(GFile *file, GError **error)
{
    return GPointer<GFileInfo>(
        g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE, nullptr, error));
}

GPointer<GAppInfo> defaultFor(GFileInfo *info)
{
    const char *type = g_file_info_get_content_type(info);
    return GPointer<GAppInfo>(type ? g_app_info_get_default_for_type(type, FALSE) : nullptr);
}

} // namespace

std::optional<QString> open(const FileUrl &file)
{
    const GPointer<GFile> gfile(g_file_new_for_path(file.nativePath().constData()));
    GError *error = nullptr;
    const GPointer<GFileInfo> info = typeInfo(gfile.get(), &error);
    if (!info)
        return reasonOf(error);
    const GPointer<GAppInfo> app = defaultFor(info.get());
    if (!app)
        return u"No application is set to open files of this type."_s;
    GList files{gfile.get(), nullptr, nullptr};
    if (!g_app_info_launch(app.get(), &files, nullptr, &error))
        return reasonOf(error);
    qCDebug(logPlatform) << "Opened" << file.path() << "with" << g_app_info_get_id(app.get());
    return std::nullopt;
}

QString applicationName(const FileUrl &file)
{
    const GPointer<GFile> gfile(g_file_new_for_path(file.nativePath().constData()));
    GError *error = nullptr;
    const GPointer<GFileInfo> info = typeInfo(gfile.get(), &error);
    if (!info) {
        g_error_free(error);
        return {};
    }
    const GPointer<GAppInfo> app = defaultFor(info.get());
    return app ? QString::fromUtf8(g_app_info_get_display_name(app.get())) : QString();
}

QString folderApplication()
{
    const GPointer<GAppInfo> application(g_app_info_get_default_for_type("inode/directory", FALSE));
    return application ? QString::fromUtf8(g_app_info_get_id(application.get())) : QString();
}

QStringList folderApplications()
{
    QStringList ids;
    GList *listed = g_app_info_get_all_for_type("inode/directory");
    for (GList *each = listed; each; each = each->next)
        ids.append(QString::fromUtf8(g_app_info_get_id(G_APP_INFO(each->data))));
    g_list_free_full(listed, g_object_unref);
    return ids;
}

} // namespace pellam::DefaultApp
