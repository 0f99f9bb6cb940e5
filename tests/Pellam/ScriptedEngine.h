// A naming engine for the model's tests: answers made up from the file's name, or the real engine's, with answers
// that can be held back until the test lets them go.
#pragma once

#include "Model/NamingEngine.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QObject>

#include <algorithm>
#include <memory>

namespace pellam::test {

using namespace Qt::Literals::StringLiterals;

// What the engines made from one script saw and did; main thread.
class Script : public QObject
{
    Q_OBJECT

public:
    QList<FileUrl> answered;    // first answers asked, in order
    QList<FileUrl> duplicated;  // duplicate proposals made
    QList<FileUrl> sharpened;   // closer looks asked
    QList<FileUrl> readAgain;   // readings tried again, in order
    QList<PellamSettings> made; // settings of each engine made
    QList<Lessons> lessonsMade;
    int inEngine = 0;
    int mostInEngine = 0;
    // Files whose first answer wants a closer look, and files whose answer changes nothing.
    QSet<FileUrl> wantsLook;
    QSet<FileUrl> unchanged;
    // New names given instead of the made-up one, and files whose answer is not sure.
    QHash<FileUrl, QString> names;
    QSet<FileUrl> unsure;
    // Files the made-up answer takes for photos, with what was read of each.
    QHash<FileUrl, Moment> moments;
    // Answers after this many first answers wait until release(); -1 holds nothing.
    int holdAfter = -1;
    bool holdsLooks = false;
    // What a closer look makes of a first answer.
    std::function<Proposal(const Proposal &)> sharpen = [](const Proposal &first) {
        Proposal better = first;
        better.newName = u"Sharper "_s + first.newName;
        return better;
    };

    // What one more try at a reading gives: the file read and named, unless the script says otherwise.
    std::function<Proposal(const Proposal &, bool last)> reread = [](const Proposal &waiting, bool) {
        Proposal read = waiting;
        read.newName = u"Read "_s + waiting.original().fileName();
        read.reading = Proposal::Reading::inTime;
        read.sure = true;
        read.doubts.clear();
        return read;
    };

    void release()
    {
        holdAfter = -1;
        holdsLooks = false;
        emit released();
    }

    // The made-up answer: renamed and sent to "Documents" of the folder.
    Proposal madeUp(const FileUrl &file, const FileUrl &folder) const
    {
        if (unchanged.contains(file))
            return Proposal(file, file.fileName(), std::nullopt, FileCategory::other, {}, Proposal::Source::unchanged,
                            std::nullopt);
        Proposal proposal(file, u"Named "_s + file.fileName(), folder.appending(u"Documents"_s), FileCategory::other,
                          {}, Proposal::Source::basicRules, std::nullopt);
        proposal.newName = names.value(file, proposal.newName);
        proposal.sure = !unsure.contains(file);
        proposal.sharpens = wantsLook.contains(file);
        if (const auto moment = moments.constFind(file); moment != moments.cend()) {
            proposal.category = FileCategory::photo;
            proposal.moment = *moment;
        }
        return proposal;
    }

signals:
    void released();
    void answeredOne();
};

class ScriptedEngine final : public NamingEngine
{
public:
    ScriptedEngine(Script *script, std::shared_ptr<const NamingEngine> real) : m_script(script), m_real(std::move(real))
    {}

    // A maker for the model's services: made-up answers, or the real engine's when `real` is set.
    static Maker maker(Script *script, bool real = false)
    {
        return [script, real](const PellamSettings &settings, const Lessons &lessons) {
            script->made.append(settings);
            script->lessonsMade.append(lessons);
            return std::make_shared<ScriptedEngine>(script, real ? NamingEngine::pellamer(settings, lessons) : nullptr);
        };
    }

    QCoro::Task<Proposal> firstAnswer(FileUrl file, FileUrl folder, double seconds, CancelToken stop) const override
    {
        Script *script = m_script;
        script->answered.append(file);
        script->mostInEngine = std::max(script->mostInEngine, ++script->inEngine);
        if (script->holdAfter >= 0 && script->answered.size() > script->holdAfter)
            co_await qCoro(script, &Script::released);
        Proposal proposal = m_real && !script->unchanged.contains(file)
                                ? co_await m_real->firstAnswer(file, folder, seconds, stop)
                                : script->madeUp(file, folder);
        --script->inEngine;
        emit script->answeredOne();
        co_return proposal;
    }
    Proposal duplicate(const FileUrl &file, const FileUrl &original, const FileUrl &folder) const override
    {
        QMetaObject::invokeMethod(m_script, [script = m_script, file] { script->duplicated.append(file); });
        return m_real ? m_real->duplicate(file, original, folder) : m_script->madeUp(file, folder);
    }
    QList<FileUrl> readingOrder(const QList<FileUrl> &files) const override
    {
        return m_real ? m_real->readingOrder(files) : files;
    }
    QCoro::Task<Proposal> sharpened(Proposal first, FileUrl, double) const override
    {
        Script *script = m_script;
        script->sharpened.append(first.original());
        script->mostInEngine = std::max(script->mostInEngine, ++script->inEngine);
        if (script->holdsLooks)
            co_await qCoro(script, &Script::released);
        --script->inEngine;
        co_return script->sharpen(first);
    }
    QCoro::Task<Proposal> readAgain(Proposal waiting, FileUrl folder, bool last, double seconds) const override
    {
        m_script->readAgain.append(waiting.original());
        if (m_real)
            co_return co_await m_real->readAgain(std::move(waiting), std::move(folder), last, seconds);
        co_return m_script->reread(waiting, last);
    }
    QCoro::Task<std::optional<Proposal>> proposal(FileUrl file, FileUrl folder, double) const override
    {
        co_return m_script->madeUp(file, folder);
    }

private:
    Script *m_script;
    std::shared_ptr<const NamingEngine> m_real;
};

} // namespace pellam::test
