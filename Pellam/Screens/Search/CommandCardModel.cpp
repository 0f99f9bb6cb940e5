// The command card's texts and its button.
#include "Screens/Search/CommandCardModel.h"

#include "Look/Localized.h"
#include "Model/AppModel.h"
#include "Model/CommandRun.h"
#include "Model/SearchEntry.h"
#include "Model/WatchedRoot.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// A count first, then a text: the count can't reach into the text.
QString fill(const QString &key, qsizetype count, const QString &text = QString())
{
    return localized(key).replace(u"%lld"_s, QString::number(count)).replace(u"%@"_s, text);
}

} // namespace

CommandCardModel::CommandCardModel(AppModel &model, QObject *parent) : QObject(parent), m_model(model)
{
    SearchEntry *entry = &model.searchEntry();
    connect(entry, &SearchEntry::commandChanged, this, &CommandCardModel::changed);
    connect(entry, &SearchEntry::searchResultsChanged, this, &CommandCardModel::changed);
    connect(&model, &AppModel::foldersChanged, this, &CommandCardModel::changed);
}

void CommandCardModel::showFixed(const FileCommand &command, const QList<SearchHit> &hits)
{
    m_fixed = true;
    m_command = command;
    m_hits = hits;
    emit changed();
}

const std::optional<FileCommand> &CommandCardModel::command() const
{
    return m_fixed ? m_command : m_model.searchEntry().command();
}

const QList<SearchHit> &CommandCardModel::hits() const
{
    return m_fixed ? m_hits : m_model.searchEntry().searchResults();
}

bool CommandCardModel::shown() const
{
    return command().has_value();
}

QString CommandCardModel::sentence() const
{
    return shown() ? sentence(*command(), hits(), m_model.folders()) : QString();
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

void CommandCardModel::run()
{
    if (!canRun())
        return;
    m_running = true;
    emit changed();
    [](QPointer<CommandCardModel> card, QPointer<AppModel> model, FileCommand command,
       QList<SearchHit> hits) -> QCoro::Task<> {
        co_await CommandRun::run(model, std::move(command), std::move(hits));
        if (!card)
            co_return;
        card->m_running = false;
        emit card->changed();
    }(this, &m_model, *command(), hits());
}

QString CommandCardModel::destination(const FileCommand &command, const QList<SearchHit> &hits,
                                      const QList<FileUrl> &folders)
{
    QStringList names;
    for (const SearchHit &hit : hits) {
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
    if (hits.isEmpty())
        return fill(u"No files match \u201c%@\u201d, so nothing would move."_s, 0, command.files);
    return fill(hits.size() == 1 ? u"Move %lld file into %@."_s : u"Move %lld files into %@."_s, hits.size(),
                destination(command, hits, folders));
}

QString CommandCardModel::buttonLabel(qsizetype hits)
{
    return hits == 1 ? localized(u"Move 1 File"_s) : fill(u"Move %lld Files"_s, hits);
}

} // namespace pellam
