// The command card's texts and its button.
#include "Screens/Search/CommandCardModel.h"

#include "Look/CountWording.h"
#include "Look/Localized.h"
#include "Model/CommandRun.h"
#include "Model/FolderPages.h"
#include "Model/SearchEntry.h"
#include "Model/WatchedFolders.h"
#include "Model/WatchedRoot.h"

#include <QLocale>
#include <QPointer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// A count first, then a text: the count can't reach into the text.
QString fill(const QString &key, qsizetype count, const QString &text = QString())
{
    return localized(key).replace(u"%lld"_s, QString::number(count)).replace(u"%@"_s, text);
}

} // namespace

// A new command or new results call off an open question, while a change of watched folders only
// renews the texts, since the sentence names those folders.
CommandCardModel::CommandCardModel(Parts parts, QObject *parent) : QObject(parent), m_parts(std::move(parts))
{
    const SearchEntry *entry = &m_parts.searchEntry;
    connect(entry, &SearchEntry::commandChanged, this, &CommandCardModel::callOffQuestion);
    connect(entry, &SearchEntry::searchResultsChanged, this, &CommandCardModel::callOffQuestion);
    connect(&m_parts.run.watchedFolders, &WatchedFolders::foldersChanged, this, &CommandCardModel::changed);
}

void CommandCardModel::callOffQuestion()
{
    // The question was about the earlier command and files. Clearing the flag makes a late
    // confirm() do nothing, so an old yes can't start a different move.
    m_asking = false;
    emit changed();
}

void CommandCardModel::showFixed(const FileCommand &command, const QList<SearchHit> &hits)
{
    // From here on command() and hits() answer with these copies instead of the search entry's
    // values, so the sentence, the question and the run all use the same fixed pair.
    m_fixed = true;
    m_asking = false;
    m_command = command;
    m_hits = hits;
    emit changed();
}

const std::optional<FileCommand> &CommandCardModel::command() const
{
    return m_fixed ? m_command : m_parts.searchEntry.command();
}

const QList<SearchHit> &CommandCardModel::hits() const
{
    return m_fixed ? m_hits : m_parts.searchEntry.searchResults();
}

bool CommandCardModel::shown() const
{
    return command().has_value();
}

QString CommandCardModel::sentence() const
{
    // The test comes first because the command is dereferenced, which is only allowed while there
    // is one.
    return shown() ? sentence(*command(), hits(), m_parts.run.watchedFolders.folders()) : QString();
}

QString CommandCardModel::buttonLabel() const
{
    return buttonLabel(hits().size());
}

bool CommandCardModel::canRun() const
{
    return shown() && !hits().isEmpty() && !m_running;
}

QString CommandCardModel::heading()
{
    return localized(u"A command"_s);
}

QString CommandCardModel::note()
{
    return localized(u"They're listed below. Nothing moves until you press the button, and Undo is in History."_s);
}

QSet<FileUrl> CommandCardModel::waitingFiles() const
{
    // Collected as a set because mustAsk() and question() look up every hit in it, and a file
    // proposed twice still counts once.
    QSet<FileUrl> waiting;
    for (const FolderState &state : m_parts.folderPages.states()) {
        for (const Proposal &proposal : state.proposals)
            waiting.insert(proposal.original());
    }
    return waiting;
}

QString CommandCardModel::question() const
{
    return m_asking ? question(hits(), waitingFiles()) : QString();
}

QString CommandCardModel::confirmLabel()
{
    return localized(u"Move Them"_s);
}

QString CommandCardModel::cancelLabel()
{
    return localized(u"Cancel"_s);
}

void CommandCardModel::run()
{
    if (!canRun())
        return;
    // The first press only raises the question when one is needed. A second press while it is open
    // passes this test and starts the move, just as confirm() does.
    if (!m_asking && mustAsk(hits(), waitingFiles())) {
        m_asking = true;
        emit changed();
        return;
    }
    start();
}

void CommandCardModel::confirm()
{
    // Both are checked: a question must be open, and the hits and the running state must still
    // allow a move.
    if (m_asking && canRun())
        start();
}

void CommandCardModel::cancel()
{
    if (m_asking)
        callOffQuestion();
}

void CommandCardModel::start()
{
    m_asking = false;
    // Set before the work begins, so canRun() refuses another press until the move has ended.
    m_running = true;
    emit changed();
    // The lambda captures nothing and takes everything as parameters, because those are kept in
    // the coroutine's frame while the lambda itself is gone after this statement. Captures would
    // dangle after the first suspension.
    [](QPointer<CommandCardModel> card, CommandRun::Parts run, FileCommand command,
       QList<SearchHit> hits) -> QCoro::Task<> {
        co_await CommandRun::run(std::move(run), std::move(command), std::move(hits));
        // The card may be deleted while the move runs. The QPointer is then null, and the move has
        // ended without a card to tell.
        if (!card)
            co_return;
        card->m_running = false;
        emit card->changed();
    }(this, m_parts.run, *command(), hits());
}

QString CommandCardModel::destination(const FileCommand &command, const QList<SearchHit> &hits,
                                      const QList<FileUrl> &folders)
{
    QStringList names;
    for (const SearchHit &hit : hits) {
        // With all hits under the watched folder "Downloads" and the command's folder
        // "Bills/March", the result is "Downloads › Bills › March". With hits under "Downloads"
        // and "Desktop" it is "“Bills › March” in each of 2 folders".
        const QString name = WatchedRoot::of(hit.item.id, folders, WatchedRoot::Policy::innermost).fileName();
        if (!names.contains(name))
            names.append(name);
    }
    const QString shown = QString(command.folder).replace(u'/', u" \u203a "_s);
    if (names.size() == 1)
        return names.first() + u" \u203a "_s + shown;
    return fill(u"\u201c%@\u201d in each of %lld folders"_s, names.size(), shown);
}

QString CommandCardModel::sentence(const FileCommand &command, const QList<SearchHit> &hits,
                                   const QList<FileUrl> &folders)
{
    // Handled apart because destination() finds no folder names without hits and would speak of 0
    // folders.
    if (hits.isEmpty())
        return fill(u"No files match \u201c%@\u201d, so nothing would move."_s, 0, command.files);
    return CountWording::counted(hits.size(), u"Move %lld files into %@."_s)
        .replace(u"%@"_s, destination(command, hits, folders));
}

bool CommandCardModel::mustAsk(const QList<SearchHit> &hits, const QSet<FileUrl> &waiting)
{
    // Ten files move without a question and eleven ask. A single file that is waiting for review
    // is enough to ask at any number.
    return hits.size() > 10 ||
           std::any_of(hits.cbegin(), hits.cend(), [&](const SearchHit &hit) { return waiting.contains(hit.id()); });
}

QString CommandCardModel::question(const QList<SearchHit> &hits, const QSet<FileUrl> &waiting)
{
    QStringList folders;
    qsizetype held = 0;
    for (const SearchHit &hit : hits) {
        // This is the folder the file lies in, not the watched root that destination() names. Each
        // name is listed once, in the order found.
        const QString folder = hit.id().parent().fileName();
        if (!folders.contains(folder))
            folders.append(folder);
        held += waiting.contains(hit.id());
    }
    QString text = CountWording::counted(hits.size(), u"Move %lld files from %@?"_s)
                       .replace(u"%@"_s, QLocale().createSeparatedList(folders));
    // With one hit the sentence says "It"; otherwise the waiting files are counted, as in "2 of
    // them" for 12 hits. With none waiting, the text ends at the question.
    if (held > 0 && hits.size() == 1)
        text += u' ' + localized(u"It is waiting for review."_s);
    else if (held > 0)
        text += u' ' + CountWording::counted(held, u"%lld of them are waiting for review."_s);
    return text;
}

QString CommandCardModel::buttonLabel(qsizetype hits)
{
    return CountWording::counted(hits, u"Move %lld Files"_s);
}

} // namespace pellam
