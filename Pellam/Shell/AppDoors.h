// The doors through which other programs hand the running application work: links and paths to open, files to
// reveal, and the file-manager actions.
#pragma once

#include "Shell/CommandLine.h"

#include "Foundation/FileUrl.h"
#include "Platform/ProcessChain.h"
#include "Records/QuilloryLink.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace pellam {

class AppModel;

// Keeps no state of its own: each door hands what it gets to the model or to renaming in place. Made by main() over
// the one model; main thread only. Every door does nothing once the model is gone. A link that can't be read is
// passed over; a request naming a place SortablePlaces refuses (hidden, the home, the system) is refused whole:
// nothing of it is done, one log line tells why and the reason goes back to the caller.
class AppDoors
{
public:
    // Who hands a request over: this application itself, a start of its `quillory` command that the file manager
    // made for one of its commands, or another program (a start of the command by anyone else, a script, the
    // desktop).
    enum class Sender { itself, fileManager, other };

    // Who sent a request that process `pid` carried, when it isn't this application's own call: the file manager
    // when `pid` runs this application's program file, or the `quillory` command beside it, and its parent or its
    // parent's parent (the shell of a GNOME Files script) runs a program file named "nautilus" or "dolphin"; another
    // program otherwise. Any thread.
    [[nodiscard]] static Sender senderOf(pid_t pid, const ProcessChain::Look &look = ProcessChain::read);

    // `isViewer` tells whether this application is the desktop's folder viewer.
    explicit AppDoors(AppModel &model, std::function<bool()> isViewer = nullptr);

    // The links first, one by one in their order: a link whose host is exactly "open" (whatever its scheme) brings
    // the main window forward; a "rename" link opens the rename review, "rename-now" renames at once, "sort" hands
    // the files in, "why" brings the window forward and explains the first file. Then the paths as one list: while
    // this application is the folder viewer and every path is a folder (a link to a folder counts as the folder;
    // Linux has no bundles that look like files), they are revealed in the file browser, wherever they are;
    // otherwise handed in (folders become watched, files are sorted). Gives the refusal, when refused: a request
    // with a "rename-now" link, which renames without asking, is refused whole when another program sends it.
    std::optional<QString> open(const QStringList &links, const QList<FileUrl> &paths, Sender sender);
    // Files to show in the file browser; an empty list does nothing.
    void reveal(const QList<QUrl> &urls);
    // A file-manager command on the files, also on none, taken as the link of the same host would be; "why" with
    // no file only brings the window forward. Gives the refusal, when refused: a rename at once from another program.
    std::optional<QString> service(CommandLine::Service kind, const QList<FileUrl> &paths, Sender sender);

private:
    void openLink(const QString &link);
    void act(QuilloryLink::Action action, const QList<FileUrl> &files);
    bool revealsAll(const QList<FileUrl> &paths) const;

    QPointer<AppModel> m_model;
    std::function<bool()> m_isViewer;
};

} // namespace pellam
