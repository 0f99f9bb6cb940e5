// The desktop's default for folders, read every two seconds, and the commands that set it.
#include "Screens/Settings/BrowserRows.h"

#include "Look/Localized.h"
#include "Model/FileViewer.h"

#include <QClipboard>
#include <QGuiApplication>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

// Keeps one flag, whether Quillory is the default for folders, and words the symbol, headline and
// detail from it. The flag is read at construction, then by refresh() at each timer tick and
// whenever the view changes. The command lines do not depend on it: commands() builds them from
// the application's identifier and the folder applications the view lists, and copy() puts the
// given one on the clipboard.
BrowserRows::BrowserRows(QObject *parent) : PaneRules(parent), m_answering(FileViewer::isQuillory())
{
    m_poll.setInterval(pollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &BrowserRows::refresh);
    connect(this, &PaneRules::viewChanged, this, &BrowserRows::refresh);
    m_poll.start();
}

QList<BrowserRows::Command> BrowserRows::commands(const QString &identifier, const QStringList &listed)
{
    const QString own = identifier + u".desktop"_s;
    const auto line = [](const QString &desktopId) { return u"xdg-mime default %1 inode/directory"_s.arg(desktopId); };
    QList<Command> commands{{localized(u"Use Quillory"_s), line(own)}};
    // Quillory may itself be listed, so its own id is passed over. With "own.desktop", "a.desktop"
    // and "b.desktop" listed, the way back names "a.desktop"; with only its own, there is no
    // second command.
    for (const QString &other : listed) {
        if (other != own) {
            commands.append({localized(u"Go back to the file manager"_s), line(other)});
            break;
        }
    }
    return commands;
}

QString BrowserRows::symbol() const
{
    return m_answering ? u"checkmark.seal.fill"_s : u"macwindow"_s;
}

QString BrowserRows::headline() const
{
    return m_answering ? localized(u"Quillory opens \u201CShow in File Manager\u201D"_s)
                       : localized(u"The file manager opens \u201CShow in File Manager\u201D"_s);
}

QString BrowserRows::detail() const
{
    return m_answering ? localized(u"When an app shows you a file, it opens in Quillory's browser."_s)
                       : localized(u"You can have Quillory's browser open instead, from any app."_s);
}

QVariantList BrowserRows::commands() const
{
    // Without a view or a lister the list is empty, which leaves just the command for Quillory.
    const QStringList listed = parts() && parts()->folderApplications ? parts()->folderApplications() : QStringList();
    QVariantList rows;
    for (const Command &each : commands(FileViewer::identifier(), listed))
        rows.append(QVariantMap{{u"title"_s, each.title}, {u"command"_s, each.command}});
    return rows;
}

void BrowserRows::copy(const QString &command) const
{
    QGuiApplication::clipboard()->setText(command);
}

void BrowserRows::refresh()
{
    const bool answering = FileViewer::isQuillory();
    // Most ticks find nothing new; returning here keeps the bound texts from being read again
    // every two seconds.
    if (answering == m_answering)
        return;
    m_answering = answering;
    emit answeringChanged();
}

} // namespace pellam
