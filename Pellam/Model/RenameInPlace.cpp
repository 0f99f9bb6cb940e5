// Renaming in place: the runs at once in turn, and the review's reading and applying.
#include "Model/RenameInPlace.h"

#include "Look/Localized.h"
#include "Model/MoveRun.h"

#include "Foundation/SafeNames.h"
#include "Naming/Lessons.h"

#include <QFile>
#include <QHash>
#include <QUuid>

#include <sys/stat.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// The engine takes as long as it needs for each file; nothing here waits with a limit of its own.
constexpr double noLimit = std::numeric_limits<double>::infinity();

// The engine's proposal for one file, looked at again when its first answer asks for it; never in another folder.
QCoro::Task<Proposal> proposalFor(std::shared_ptr<const NamingEngine> engine, FileUrl file, CancelToken stop)
{
    const FileUrl folder = file.parent();
    Proposal proposal = co_await engine->firstAnswer(file, folder, noLimit, stop);
    if (proposal.sharpens)
        proposal = co_await engine->sharpened(std::move(proposal), folder, noLimit);
    proposal.destinationFolder = std::nullopt;
    co_return proposal;
}

} // namespace

RenameInPlace::RenameInPlace(Sources sources, QObject *parent) : QObject(parent), m_sources(std::move(sources)) {}

RenameInPlace::~RenameInPlace() = default;

QList<FileUrl> RenameInPlace::regularFiles(const QList<FileUrl> &files)
{
    QList<FileUrl> regular;
    for (const FileUrl &file : files) {
        struct stat status
        {
        };
        if (::lstat(QFile::encodeName(file.path()).constData(), &status) == 0 && S_ISREG(status.st_mode))
            regular.append(file);
    }
    return regular;
}

PellamSettings RenameInPlace::renamingSettings(PellamSettings settings)
{
    settings.renameFiles = true;
    settings.sortIntoFolders = false;
    settings.onlyUnclearNames = false;
    return settings;
}

QString RenameInPlace::typedName(const QString &name, const FileUrl &file)
{
    QString cleaned = SafeNames::sanitize(name);
    if (cleaned.isEmpty())
        return cleaned;
    const QString extension = file.pathExtension();
    const QString typed = file.parent().appending(cleaned).pathExtension();
    if (!extension.isEmpty() && typed.compare(extension, Qt::CaseInsensitive) != 0)
        cleaned += u'.' + extension;
    return cleaned;
}

void RenameInPlace::renameNow(const QList<FileUrl> &files)
{
    const QList<FileUrl> kept = regularFiles(files);
    if (kept.isEmpty())
        return;
    const PellamSettings settings = renamingSettings(m_sources.settings());
    if (m_sources.showsIsland())
        m_sources.island->working(int(kept.size()));
    m_waiting.append(Run{kept, m_sources.makeEngine(settings, Lessons()), settings});
    if (!m_draining) {
        m_draining = true;
        drain(QPointer<RenameInPlace>(this));
    }
}

// One task takes the runs in the order they came, each to its end, so none is cancelled and none overlaps another.
QCoro::Task<> RenameInPlace::drain(QPointer<RenameInPlace> self)
{
    while (self && !self->m_waiting.isEmpty())
        co_await renameRun(self, self->m_waiting.takeFirst());
    if (self)
        self->m_draining = false;
}

// Two phases: every file is read before any name changes. A name the engine isn't sure of is only counted; one
// that is empty or the present name (exactly) changes nothing.
QCoro::Task<> RenameInPlace::renameRun(QPointer<RenameInPlace> self, Run run)
{
    const CancelToken stop = self->m_stop;
    QList<Proposal> sure;
    int unsure = 0;
    for (const FileUrl &file : std::as_const(run.files)) {
        const Proposal proposal = co_await proposalFor(run.engine, file, stop);
        if (!self)
            co_return;
        if (proposal.newName.isEmpty() || proposal.newName == file.fileName())
            continue;
        if (proposal.sure)
            sure.append(proposal);
        else
            ++unsure;
    }
    QHash<FileUrl, FileCategory> categories;
    for (const Proposal &proposal : std::as_const(sure))
        categories.insert(proposal.original(), proposal.category);
    const MoveRun moves{sure, QUuid::createUuid(), run.settings, FileUrl(), {}};
    const MoveRun::Moved moved = co_await MoveRun::inTurn({moves}, stop);
    if (!self)
        co_return;
    self->recordMoves(moved.entries, moved.failures);
    QList<Island::Sorted> changed;
    for (const HistoryEntry &entry : moved.entries)
        changed.append({entry, categories.value(entry.from, FileCategory::other)});
    self->tellRun(changed, unsure);
}

void RenameInPlace::recordMoves(const QList<HistoryEntry> &entries, const QStringList &failures)
{
    if (!entries.isEmpty())
        m_sources.record(entries);
    if (!failures.isEmpty())
        emit told(failures.join(u'\n'));
}

// The note is chosen from the two counts alone: a file whose change failed is neither changed nor unsure.
void RenameInPlace::tellRun(const QList<Island::Sorted> &changed, int unsure)
{
    QList<HistoryEntry> entries;
    for (const Island::Sorted &one : changed)
        entries.append(one.entry);
    if (!m_sources.showsIsland()) {
        if (!entries.isEmpty())
            m_sources.notices->tidied(entries);
        emit renamedNow(entries);
        return;
    }
    Island &island = *m_sources.island;
    island.working(0);
    if (!changed.isEmpty())
        island.show(changed);
    if (unsure == 1)
        island.note(localized(u"Not sure about one file"_s),
                    localized(u"Left as it was. Review Names First shows it."_s));
    else if (unsure > 1)
        island.note(localized(u"Not sure about %@ files"_s).replace(u"%@"_s, QString::number(unsure)),
                    localized(u"Left as they were. Review Names First shows them."_s));
    else if (changed.isEmpty())
        island.note(localized(u"Already well named"_s), localized(u"Nothing needed a new name."_s));
    emit renamedNow(entries);
}

void RenameInPlace::openReview(const QList<FileUrl> &files)
{
    const QList<FileUrl> kept = regularFiles(files);
    if (kept.isEmpty())
        return;
    close();
    m_session = new RenameSession(kept, this);
    const CancelToken stop;
    m_reading = TaskHandle(stop);
    const PellamSettings settings = renamingSettings(m_sources.settings());
    emit sessionChanged();
    read(QPointer<RenameSession>(m_session), m_sources.makeEngine(settings, Lessons()), m_sources.withSpring, stop);
}

// Looked at only before each file: a file already being read is still written into its review, shown or not.
QCoro::Task<> RenameInPlace::read(QPointer<RenameSession> session, std::shared_ptr<const NamingEngine> engine,
                                  Springs withSpring, CancelToken stop)
{
    for (int row = 0; session && row < session->items().size(); ++row) {
        if (stop.isCancelled())
            co_return;
        Proposal proposal = co_await proposalFor(engine, session->items().at(row).original, CancelToken());
        if (!session)
            co_return;
        withSpring("snap", [&] { session->suggest(row, std::move(proposal)); });
    }
}

void RenameInPlace::apply()
{
    if (!m_session || !m_session->ready() || m_session->applying() || m_session->finished())
        return;
    applyNames(QPointer<RenameInPlace>(this), m_session);
}

// The close that follows is this review's own: a review opened meanwhile stays.
QCoro::Task<> RenameInPlace::applyNames(QPointer<RenameInPlace> self, QPointer<RenameSession> session)
{
    session->setApplying(true);
    PellamSettings settings = self->m_sources.settings();
    settings.sortIntoFolders = false;
    QList<Proposal> proposals;
    for (const RenameItem &item : session->changes()) {
        const QString name = typedName(item.name, item.original);
        if (name.isEmpty() || !item.proposal)
            continue;
        Proposal proposal = *item.proposal;
        proposal.newName = name;
        proposal.destinationFolder = std::nullopt;
        proposals.append(std::move(proposal));
    }
    const MoveRun moves{proposals, QUuid::createUuid(), settings, FileUrl(), {}};
    const MoveRun::Moved moved = co_await MoveRun::inTurn({moves}, self->m_stop);
    if (!self)
        co_return;
    self->recordMoves(moved.entries, moved.failures);
    if (session) {
        session->setApplying(false);
        self->m_sources.withSpring("settle", [&] { session->setFinished(); });
    }
    const Pause pause = self->m_sources.pause;
    co_await pause(moved.entries.isEmpty() ? closeAfterNothing : closeAfterChanges, self->m_stop);
    if (self && session && self->m_session == session)
        self->close();
}

void RenameInPlace::close()
{
    m_reading.cancel();
    m_reading = TaskHandle();
    if (!m_session)
        return;
    m_session->deleteLater();
    m_session = nullptr;
    emit sessionChanged();
}

} // namespace pellam
