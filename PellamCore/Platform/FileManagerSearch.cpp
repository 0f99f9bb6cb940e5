// The file manager's search address: which file manager takes one, and the address itself.
#include "Platform/FileManagerSearch.h"

#include <QUrl>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

using namespace Qt::Literals::StringLiterals;

namespace pellam::FileManagerSearch {

QString folderApplication()
{
    GAppInfo *application = g_app_info_get_default_for_type("inode/directory", FALSE);
    if (!application)
        return {};
    const QString id = QString::fromUtf8(g_app_info_get_id(application));
    g_object_unref(application);
    return id;
}

std::optional<Launch> launch(const QString &desktopId, const QString &question, const QString &home)
{
    if (desktopId != u"org.kde.dolphin.desktop"_s && desktopId != u"dolphin.desktop"_s)
        return std::nullopt;
    // Every reserved character of the question is encoded ("&", "=", "+", "#" stay its own), so the address holds
    // exactly three fields.
    const QString address =
        u"filenamesearch:?search="_s + QString::fromLatin1(QUrl::toPercentEncoding(question)) + u"&url="_s +
        QString::fromLatin1(QUrl::toPercentEncoding(QUrl::fromLocalFile(home).toString())) + u"&checkContent=yes"_s;
    return Launch{u"dolphin"_s, {u"--new-window"_s, address}};
}

} // namespace pellam::FileManagerSearch
