// The context menu of one file row (search hits, history rows, the folder page's rows): its entries, and what each
// does.
#pragma once

#include "Foundation/FileUrl.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace pellam {

class CleanUp;
class CloserLooks;

// Made and owned by the model, living as long as it; main thread only. It keeps no state: the entries are worked out
// from the file's name each time a menu asks. What an entry does goes through `Actions`, which tests replace; a
// file that can't be opened in its application leaves one line in the model's message, nothing fails towards the
// caller.
class FileMenu : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FileMenuModel)
    QML_UNCREATABLE("The file menu is made with the application model")

public:
    enum class Action { openHere, openInItsApp, showInFileManager, divider, lookForDocuments };

    // One line of the menu, as it is drawn; a divider has no text.
    struct Entry
    {
        Action action = Action::divider;
        QString text;

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    struct Actions
    {
        // Opens the viewer on the file, stepping through `among`.
        std::function<void(const FileUrl &file, const QList<FileUrl> &among)> preview;
        std::function<void(const FileUrl &file)> openInItsApp;
        std::function<void(const FileUrl &file)> showInFileManager;
        std::function<void(const FileUrl &file)> lookForDocuments;

        // The model's: its viewer, the desktop's default application (a failure told in one sentence), the file
        // manager's door and the look for separate documents. The parts must outlive the menu.
        static Actions standard(CloserLooks &closerLooks, CleanUp &cleanUp,
                                std::function<void(const QUrl &file)> showItem,
                                std::function<void(const QString &sentence)> tell);
    };

    explicit FileMenu(Actions actions, QObject *parent = nullptr);

    // "Open Here", "Open in Its App" and "Show in File Manager"; then, when the file's extension lower-cased is
    // "pdf", a divider and "Look for Separate Documents…". Pure.
    static QList<Entry> entries(const FileUrl &file);
    // The entry's name for QML: "openHere", "openInItsApp", "showInFileManager", "divider", "lookForDocuments".
    static QString name(Action action);

    // The entries of a local file for QML: {action, text} maps; empty for a URL that is no local file.
    Q_INVOKABLE QVariantList entriesFor(const QUrl &file) const;
    // Takes the entry named `action` for the file, with `among` (URLs) for the viewer; a name the file's menu
    // doesn't hold, or a URL that is no local file, does nothing.
    Q_INVOKABLE void trigger(const QString &action, const QUrl &file, const QVariantList &among = {}) const;
    void act(Action action, const FileUrl &file, const QList<FileUrl> &among) const;

private:
    Actions m_actions;
};

} // namespace pellam
