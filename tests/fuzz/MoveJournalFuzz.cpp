// The move journal's lines, replayed at start and filtered when the history is saved.
#include "Moving/MoveJournal.h"
#include "fuzz/FuzzInput.h"

using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MoveJournal journal(fuzz::fileHolding(fuzz::bytes(data, size), QString::fromLatin1(MoveJournal::fileName)));
    const MoveJournal::Unsaved unsaved = journal.unsaved({});
    journal.forget(unsaved.moves);
    return 0;
}
