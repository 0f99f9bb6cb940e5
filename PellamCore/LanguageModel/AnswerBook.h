// The answer cache: each question about the same content is answered once, and the answers outlive the program.
#pragma once

#include "LanguageModel/Judgement.h"
#include "Platform/StoredCache.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace pellam {

// One book per process (shared()), or one per test. Kept in "answers.plist" (a binary property list: "engine" and
// "answers", key → judgement), written readable by its owner alone since it holds what papers say. A book of
// another engine version is ignored and replaced at the next write. When it is read and written, and what happens
// on failure, is StoredCache's; answer() never fails. An actor: any thread may call any member.
//
// Design note: (1) at most one run of the work exists per key: the look-ups and the entry into `waiting` happen
// under one lock; (2) every asker that joins a run gets that run's answer; (3) an absent answer is never stored, so
// the next ask runs the work again; (4) the run belongs to no asker, so an asker that gives up does not stop it.
class AnswerBook : public StoredCache
{
    Q_OBJECT

public:
    using Work = std::function<QCoro::Task<std::optional<Judgement>>()>;

    static constexpr auto fileName = "answers.plist";
    static constexpr std::chrono::milliseconds saveDelay{5000};

    explicit AnswerBook(std::chrono::milliseconds delay = saveDelay);
    ~AnswerBook() override;

    // The one book of the process, made on first use.
    static AnswerBook &shared();

    // The question key of a file: "name" or "kind", ":p2" for pictures, then ":text:" and a digest of a long plain
    // text, else ":file:" with the file's identity, size and modification time, else ":path:" and its path. Reads
    // the file's attributes when needed; touches no book.
    [[nodiscard]] static QString key(const FileFacts &facts, const FileContent &content, bool wantsName);

    // The stored answer, the answer of the run for `key` already going, or the answer of running `work`. A work
    // that throws counts as no answer (one log line). Await on a thread with an event loop.
    [[nodiscard]] QCoro::Task<std::optional<Judgement>> answer(QString key, Work work);
    // How many asks were served without running the work.
    [[nodiscard]] qint64 reused() const;

protected:
    void clear() override;
    void load(const QVariant &tree, const FileUrl &file) override;
    std::function<QVariant()> snapshot() const override;

private:
    struct Run;

    QCoro::Task<> start(std::shared_ptr<Run> run, Work work);

    QHash<QString, Judgement> m_answers;
    QHash<QString, std::shared_ptr<Run>> m_waiting;
    qint64 m_reused = 0;
};

} // namespace pellam
