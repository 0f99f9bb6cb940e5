// How many coroutines of the process wait on a first answer, known in one place.
#pragma once

namespace pellam {

// A coroutine counts from the moment it suspends on a FirstAnswer until its resumption runs (or its answer can never
// come: the guard went, or the thread that would resume it did). The end of a program (a test's) waits for none to
// be left, since a coroutine left waiting is lost memory. Any thread; nothing fails.
void countAwaitedAnswer(int change);
int awaitedAnswers();

} // namespace pellam
