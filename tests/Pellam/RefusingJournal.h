// A journal of moves that refuses every line, for the tests of what a move it can't record does to a run.
#pragma once

#include "Moving/MoveJournal.h"
#include "Support/TempFolder.h"

#include <memory>

namespace pellam::test {

// The process's journal, made to fail for as long as this lives: its folder's place is taken by a file in `home`.
class RefusingJournal
{
public:
    explicit RefusingJournal(const TempFolder &home) : m_previous(MoveJournal::current())
    {
        const QString blocked = home.write(QStringLiteral("blocked"), "a file where the journal's folder should be");
        MoveJournal::setCurrent(
            std::make_shared<MoveJournal>(FileUrl::fromPath(blocked + QStringLiteral("/moves.jsonl"))));
    }
    ~RefusingJournal() { MoveJournal::setCurrent(m_previous); }
    RefusingJournal(const RefusingJournal &) = delete;
    RefusingJournal &operator=(const RefusingJournal &) = delete;

private:
    std::shared_ptr<MoveJournal> m_previous;
};

} // namespace pellam::test
