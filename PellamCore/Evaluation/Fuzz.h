// Hostile sample files for the naming engine, and the robustness run that asks the engine about each of them.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/PellamSettings.h"

#include <QCoroTask>
#include <QString>

// No state of its own; for a developer's tool.
namespace pellam::Fuzz {

// Makes `folder` as a new folder (with any missing parents) and fills it with 108 files made to trouble a reader:
// empty, garbled and half-formed files under 22 extensions, a cut-off PDF, zip bombs, a lying and a huge archive,
// huge and non-UTF-8 texts, a picture claiming an enormous size, hostile names, an unreadable file, a named pipe
// and links to an endless device and to nowhere. Returns how many were made; a sample the file system refuses is
// skipped. Writes nothing outside the new folder and never empties or removes a folder: throws std::system_error
// when `folder` already exists or can't be made. Any thread; drawing the PDFs needs a QGuiApplication.
int make(const FileUrl &folder);

// Asks the engine for a proposal for every entry of `folder` and for "vanished.pdf" (never there), one at a time,
// each within `seconds` (clamped to 0 … 10^9), and reports the entries that got no answer in time, an unsafe name or
// another extension, with the slowest entry. Renames, moves and writes nothing, and never reads through a symbolic
// link that leads out of the folder: such an entry is counted and left alone, as if it kept its name. With `verbose`,
// one line per proposed new name goes to standard output. Never fails; await it on a thread with an event loop.
QCoro::Task<QString> run(FileUrl folder, PellamSettings settings, double seconds, bool verbose);

} // namespace pellam::Fuzz
