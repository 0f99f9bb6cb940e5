// The answer cache: each question about the same content is answered once, and the answers outlive the program.
#pragma once

#include "Foundation/FileUrl.h"
#include "LanguageModel/Judgement.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace pellam {

// One book per process (shared()), or one per test. It lives on the thread that made it (the main thread for
// shared()); every member but key() must be called there, from coroutines on its event loop. The book is kept in
// "answers.plist" (a binary property list: "engine" and "answers", key → judgement), written with mode 0600 since
// it holds what papers say. File failures are silent (one log line); the book in memory is never harmed.
//
// Design note: (1) at most one run of the work exists per key: the look-ups and the insertion into `waiting` happen
// with no suspension between them; (2) every asker that joins a run gets that run's answer; (3) an absent answer is
// never stored, so the next ask runs the work again; (4) the stored book is read once per use(), on the first ask,
// and written 5 seconds after the last new answer of a burst, or by save().
class AnswerBook
{
public:
    using Work = std::function<QCoro::Task<std::optional<Judgement>>()>;

    static constexpr std::chrono::seconds saveDelay{5};

    AnswerBook();
    ~AnswerBook();
    AnswerBook(const AnswerBook &) = delete;
    AnswerBook &operator=(const AnswerBook &) = delete;

    // The one book of the process, made on first use on the calling thread.
    static AnswerBook &shared();

    // The question key of a file: "name" or "kind", ":p2" for pictures, then ":text:" and a digest of a long plain
    // text, else ":file:" with the file's identity, size and modification time, else ":path:" and its path. Reads
    // the file's attributes when needed; any thread.
    [[nodiscard]] static QString key(const FileFacts &facts, const FileContent &content, bool wantsName);

    // Points the book at `store` (nothing: memory only) and forgets the answers in memory; the next ask loads.
    void use(std::optional<FileUrl> store);
    // The stored answer, the answer of the run for `key` already going, or the answer of running `work` (a run the
    // asker's cancellation does not stop). Never fails: a work that throws counts as no answer.
    [[nodiscard]] QCoro::Task<std::optional<Judgement>> answer(QString key, Work work);
    // Writes the book now (nothing when no file is set or the stored book was not read since use()).
    void save();
    // How many asks were served without running the work.
    [[nodiscard]] qint64 reused() const { return m_reused; }

private:
    struct Run;

    void load();
    QCoro::Task<> start(std::shared_ptr<Run> run, Work work);
    void scheduleSave();

    std::optional<FileUrl> m_store;
    QHash<QString, Judgement> m_answers;
    QHash<QString, std::shared_ptr<Run>> m_waiting;
    bool m_loaded = false;
    std::unique_ptr<QTimer> m_saving;
    qint64 m_reused = 0;
};

} // namespace pellam
