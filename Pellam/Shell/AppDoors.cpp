#include "Shell/AppDoors.h"

#include "Look/AppLogging.h"

#include "Model/AppModel.h"
#include "Model/CloserLooks.h"
#include "Model/FileViewer.h"
#include "Model/Navigation.h"
#include "Model/RenameInPlace.h"
#include "Model/Revealing.h"
#include "Model/SortRuns.h"
#include "Outside/FileManagerIntegration.h"

#include "Files/SortablePlaces.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// The host as written: a parsed URL folds it to lower case and decodes it.
QString hostAsWritten(const QString &link)
{
    const qsizetype marker = link.indexOf("://"_L1);
    if (marker < 0)
        return {};
    const qsizetype start = marker + 3;
    qsizetype end = start;
    while (end < link.size() && link.at(end) != u'/' && link.at(end) != u'?' && link.at(end) != u'#')
        ++end;
    return link.mid(start, end - start);
}

QList<QUrl> urls(const QList<FileUrl> &files)
{
    QList<QUrl> list;
    for (const FileUrl &file : files)
        list.append(QUrl::fromLocalFile(file.path()));
    return list;
}

// The first place refused among the files handed in, logged.
std::optional<QString> refusal(const QList<FileUrl> &files)
{
    for (const FileUrl &file : files) {
        if (auto refused = SortablePlaces::refusal(file)) {
            qCInfo(logShell) << "A request was refused:" << *refused;
            return refused;
        }
    }
    return std::nullopt;
}

// This application's program files, as the kernel names them: the one running, and the `quillory` command beside it
// that hands a later start's request over.
const QStringList &ownPrograms()
{
    static const QStringList programs = [] {
        QStringList files{QFile::symLinkTarget(u"/proc/self/exe"_s)};
        const QString command = QFileInfo(FileManagerIntegration::command()).canonicalFilePath();
        if (!command.isEmpty() && !files.contains(command))
            files.append(command);
        return files;
    }();
    return programs;
}

// Anyone may run the quillory command or call the bus with any link; what renames without asking must come from the
// application, or from the file manager's command.
std::optional<QString> refusedAtOnce(AppDoors::Sender sender)
{
    if (sender != AppDoors::Sender::other)
        return std::nullopt;
    qCInfo(logShell) << "A rename at once from another program was refused";
    return u"Only Quillory itself may rename files without asking."_s;
}

bool renamesAtOnce(const QString &link)
{
    const auto request = QuilloryLink::read(link);
    return request && request->action == QuilloryLink::Action::renameNow;
}

// Every file the links hand in.
QList<FileUrl> linkedFiles(const QStringList &links)
{
    QList<FileUrl> files;
    for (const QString &link : links)
        if (const auto request = QuilloryLink::read(link))
            files += request->files;
    return files;
}

} // namespace

// Anyone can run the `quillory` command, so the command alone proves nothing; what the file manager starts has it as
// its parent, or as the parent of the shell a GNOME Files script runs in.
AppDoors::Sender AppDoors::senderOf(pid_t pid, const ProcessChain::Look &look)
{
    static const QStringList fileManagers{u"nautilus"_s, u"dolphin"_s};
    return ProcessChain::startedBy(pid, ownPrograms(), fileManagers, look) ? Sender::fileManager : Sender::other;
}

AppDoors::AppDoors(AppModel &model, std::function<bool()> isViewer)
    : m_model(&model), m_isViewer(isViewer ? std::move(isViewer) : &FileViewer::isQuillory)
{}

std::optional<QString> AppDoors::open(const QStringList &links, const QList<FileUrl> &paths, Sender sender)
{
    const bool reveals = !paths.isEmpty() && revealsAll(paths);
    if (auto refused = refusal(linkedFiles(links) + (reveals ? QList<FileUrl>() : paths)))
        return refused;
    if (std::any_of(links.begin(), links.end(), renamesAtOnce))
        if (auto refused = refusedAtOnce(sender))
            return refused;
    for (const QString &link : links)
        openLink(link);
    if (!m_model || paths.isEmpty())
        return std::nullopt;
    if (reveals)
        m_model->revealing().reveal(urls(paths));
    else
        m_model->sortRuns().receive(paths);
    return std::nullopt;
}

void AppDoors::openLink(const QString &link)
{
    if (!m_model)
        return;
    if (hostAsWritten(link) == "open"_L1) {
        m_model->navigation().showWindow(std::nullopt);
        return;
    }
    if (const auto request = QuilloryLink::read(link))
        act(request->action, request->files);
    else
        qCInfo(logShell) << "A link that is no Quillory link was passed over:" << link.left(200);
}

void AppDoors::act(QuilloryLink::Action action, const QList<FileUrl> &files)
{
    switch (action) {
    case QuilloryLink::Action::rename:
        m_model->renameInPlace().openReview(files);
        break;
    case QuilloryLink::Action::renameNow:
        m_model->renameInPlace().renameNow(files);
        break;
    case QuilloryLink::Action::sort:
        m_model->sortRuns().receive(files);
        break;
    case QuilloryLink::Action::why:
        m_model->navigation().showWindow(std::nullopt);
        if (!files.isEmpty())
            m_model->closerLooks().explain(files.first());
        break;
    }
}

// Examined one path after the other; the first that is no folder, or can't be examined, settles it.
bool AppDoors::revealsAll(const QList<FileUrl> &paths) const
{
    return m_isViewer() &&
           std::all_of(paths.begin(), paths.end(), [](const FileUrl &path) { return QFileInfo(path.path()).isDir(); });
}

void AppDoors::reveal(const QList<QUrl> &urls)
{
    if (m_model && !urls.isEmpty())
        m_model->revealing().reveal(urls);
}

std::optional<QString> AppDoors::service(CommandLine::Service kind, const QList<FileUrl> &paths, Sender sender)
{
    if (auto refused = refusal(paths))
        return refused;
    if (kind == CommandLine::Service::renameNow)
        if (auto refused = refusedAtOnce(sender))
            return refused;
    if (!m_model)
        return std::nullopt;
    // Each service is the link action of the same name.
    act(*QuilloryLink::Action::fromRawValue(CommandLine::serviceName(kind)), paths);
    return std::nullopt;
}

} // namespace pellam
