// The engine's side of the desktop plug-in: each call passed through its table.
#include "Platform/DesktopCalls.h"

#include "Platform/DefaultApp.h"
#include "Platform/FolderIcon.h"
#include "Platform/PlugIn.h"
#include "Platform/TrackerSearch.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Passes the engine's default-application, folder-icon and indexer calls on to the desktop
// plug-in. Each function looks the table up again, tests the pointer, and either calls the
// matching entry with its arguments unchanged or gives a fixed answer. No pointer is kept here
// between calls.
const DesktopCalls *calls()
{
    return PlugIn::tableOf<DesktopCalls>(DesktopCalls::plugIn, DesktopCalls::plugInEntry);
}

} // namespace

std::optional<QString> DefaultApp::open(const FileUrl &file)
{
    // Without the table the optional comes back filled with a sentence; an empty one would carry
    // no sign that nothing was opened.
    return calls() ? calls()->open(file) : u"The desktop’s default applications can’t be read."_s;
}

QString DefaultApp::folderApplication()
{
    return calls() ? calls()->folderApplication() : QString();
}

QStringList DefaultApp::folderApplications()
{
    return calls() ? calls()->folderApplications() : QStringList();
}

QString DefaultApp::applicationName(const FileUrl &file)
{
    return calls() ? calls()->applicationName(file) : QString();
}

QString FolderIcon::gioIcon(const FileUrl &folder)
{
    return calls() ? calls()->gioIcon(folder) : QString();
}

bool FolderIcon::setGioIcon(const FileUrl &folder, const QByteArray &uri)
{
    return calls() && calls()->setGioIcon(folder, uri);
}

std::optional<QString> TrackerSearch::endpoint()
{
    return calls() ? calls()->endpoint() : std::nullopt;
}

QString TrackerSearch::uriOf(const QString &path)
{
    return calls() ? calls()->uriOf(path) : QString();
}

std::optional<QStringList> TrackerSearch::firstColumn(const QString &endpoint, const QString &sparql,
                                                      const QHash<QString, QString> &bindings, const CancelToken &token)
{
    // A missing table gives no list at all, which stays distinct from a list without rows.
    return calls() ? calls()->firstColumn(endpoint, sparql, bindings, token) : std::nullopt;
}

} // namespace pellam
