// Folder pages with no model behind them, for the tests of the parts that show their work on the pages.
#pragma once

#include "Model/FolderPages.h"
#include "Model/Springs.h"

#include "ScriptedEngine.h"

#include "Async/Async.h"
#include "Naming/Lessons.h"
#include "Records/PellamSettings.h"

#include <QDir>
#include <QStringList>

#include <memory>

namespace pellam::test {

// Pages keeping the user's edits in `supportFolder`, reading with the script's made-up answers and the real clock;
// nothing is left alone and nothing counts as put away by the history. Every change made with `withSpring` leaves
// the spring's name in `springs`. Main thread.
struct PagesAlone
{
    explicit PagesAlone(const FileUrl &supportFolder)
    {
        QDir().mkpath(supportFolder.path());
        FolderPages::Sources sources;
        sources.settings = [this]() -> const PellamSettings & { return settings; };
        sources.lessons = [this]() -> const Lessons & { return lessons; };
        sources.ignored = [this]() -> const QSet<QString> & { return ignored; };
        sources.automaticSince = [] { return std::optional<QDateTime>(); };
        sources.tidied = [] { return QSet<FileUrl>(); };
        sources.handledArrivals = [] { return QSet<FileUrl>(); };
        sources.easyGoing = [] { return false; };
        sources.engine = [this] { return ScriptedEngine::maker(&script)(settings, lessons); };
        sources.occasions = [](QList<Proposal>) -> QCoro::Task<QHash<FileUrl, QString>> { co_return {}; };
        sources.withSpring = withSpring;
        sources.pause = [](std::chrono::milliseconds duration, CancelToken stop) { return sleep(duration, stop); };
        sources.makeDeck = [] { return std::make_unique<RecordingDeck>(); };
        sources.processors = [] { return 2; };
        sources.supportFolder = supportFolder;
        pages = std::make_unique<FolderPages>(std::move(sources));
    }

    // Puts the proposals on the folder's page, as a read would.
    void show(const FileUrl &folder, const QList<Proposal> &proposals, const QHash<FileUrl, QString> &edited = {})
    {
        QHash<FileUrl, FolderState> states = pages->states();
        states[folder].proposals = proposals;
        states[folder].edited = edited;
        pages->setStates(states);
    }
    RecordingDeck &deck(const FileUrl &folder) const { return static_cast<RecordingDeck &>(pages->deck(folder)); }

    Script script;
    PellamSettings settings;
    Lessons lessons;
    QSet<QString> ignored;
    QStringList springs;
    Springs withSpring = [this](const char *spring, const std::function<void()> &change) {
        springs.append(QString::fromLatin1(spring));
        change();
    };
    std::unique_ptr<FolderPages> pages;
};

} // namespace pellam::test
