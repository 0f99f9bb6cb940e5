/*
 * Builds the context menu of a file and carries out the entry chosen. entries() decides the list
 * from the file's extension, and entriesFor() turns it into maps for QML with each action as a
 * name. The choice comes back to trigger() as that name, which is matched against a freshly built
 * list before act() calls the function for it in `Actions`. URLs from QML pass through localFile()
 * first, so the rest works on local files alone.
 */
#include "Model/FileMenu.h"

#include "Model/BrowserItem.h"
#include "Model/CleanUp.h"
#include "Model/CloserLooks.h"

#include "Look/Localized.h"
#include "Platform/DefaultApp.h"

#include <QVariantMap>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

std::optional<FileUrl> localFile(const QUrl &url)
{
    // An empty native path is taken to mean that the URL names no local file; both QML entry
    // points then stop.
    const QByteArray path = FolderUrls::nativePath(url);
    if (path.isEmpty())
        return std::nullopt;
    return FileUrl::fromNativePath(path);
}

} // namespace

FileMenu::Actions FileMenu::Actions::standard(CloserLooks &closerLooks, CleanUp &cleanUp,
                                              std::function<void(const QUrl &file)> showItem,
                                              std::function<void(const QString &sentence)> tell)
{
    Actions actions;
    // The viewer and the clean-up are captured by reference and not owned, while `showItem` and
    // `tell` are copied into the functions that use them.
    actions.preview = [&closerLooks](const FileUrl &file, const QList<FileUrl> &among) {
        closerLooks.preview(file, among);
    };
    actions.openInItsApp = [tell](const FileUrl &file) {
        // open() gives back a reason only on failure, so a file that opens leaves no message.
        if (const std::optional<QString> reason = DefaultApp::open(file))
            tell(u"Quillory couldn’t open “"_s + file.fileName() + u"”. "_s + *reason);
    };
    actions.showInFileManager = [showItem](const FileUrl &file) { showItem(QUrl::fromLocalFile(file.path())); };
    actions.lookForDocuments = [&cleanUp](const FileUrl &file) { cleanUp.lookForDocuments(file); };
    return actions;
}

FileMenu::FileMenu(Actions actions, QObject *parent) : QObject(parent), m_actions(std::move(actions)) {}

QList<FileMenu::Entry> FileMenu::entries(const FileUrl &file)
{
    QList<Entry> menu{{Action::openHere, localized(u"Open Here"_s)},
                      {Action::openInItsApp, localized(u"Open in Its App"_s)},
                      {Action::showInFileManager, localized(u"Show in Finder"_s)}};
    // Lower-casing lets "Scan.PDF" match as well. Only the name is tested, so the file need not
    // exist or be read for the menu to be made.
    if (file.pathExtension().toLower() == u"pdf"_s) {
        menu.append({Action::divider, {}});
        menu.append({Action::lookForDocuments, localized(u"Look for Separate Documents…"_s)});
    }
    return menu;
}

QString FileMenu::name(Action action)
{
    // Without a default case, a compiler can warn when an action is added and not named here. The
    // empty text after the switch is for a value outside the enumeration.
    switch (action) {
    case Action::openHere:
        return u"openHere"_s;
    case Action::openInItsApp:
        return u"openInItsApp"_s;
    case Action::showInFileManager:
        return u"showInFileManager"_s;
    case Action::divider:
        return u"divider"_s;
    case Action::lookForDocuments:
        return u"lookForDocuments"_s;
    }
    return {};
}

QVariantList FileMenu::entriesFor(const QUrl &file) const
{
    const std::optional<FileUrl> local = localFile(file);
    if (!local)
        return {};
    QVariantList shown;
    // These names are what trigger() compares with, so both sides must go on using name().
    for (const Entry &entry : entries(*local))
        shown.append(QVariantMap{{u"action"_s, name(entry.action)}, {u"text"_s, entry.text}});
    return shown;
}

void FileMenu::trigger(const QString &action, const QUrl &file, const QVariantList &among) const
{
    const std::optional<FileUrl> local = localFile(file);
    if (!local)
        return;
    QList<FileUrl> steps;
    // URLs that name no local file are dropped and the others keep their order, so the viewer may
    // get fewer steps than QML passed.
    for (const QVariant &each : among)
        if (const std::optional<FileUrl> step = localFile(each.toUrl()))
            steps.append(*step);
    // Looking the name up in this file's own menu turns away actions it doesn't offer:
    // "lookForDocuments" for photo.jpg matches nothing.
    for (const Entry &entry : entries(*local))
        if (name(entry.action) == action)
            act(entry.action, *local, steps);
}

void FileMenu::act(Action action, const FileUrl &file, const QList<FileUrl> &among) const
{
    // The functions are called without a test, so whoever fills `Actions` must set all four; an
    // empty std::function throws when called.
    switch (action) {
    case Action::openHere:
        m_actions.preview(file, among);
        break;
    case Action::openInItsApp:
        m_actions.openInItsApp(file);
        break;
    case Action::showInFileManager:
        m_actions.showInFileManager(file);
        break;
    case Action::lookForDocuments:
        m_actions.lookForDocuments(file);
        break;
    // A divider in a PDF's menu can be matched by name like any entry, so it needs a case that
    // does nothing.
    case Action::divider:
        break;
    }
}

} // namespace pellam
