// The engine's heavy parts in libraries of their own, loaded on first use: a program that links the engine starts
// without mapping FFmpeg, OpenCV, tesseract, poppler or the desktop's stores.
#pragma once

#include <QString>

// A plug-in is a shared library, `lib<name>.so` beside the engine library, that exports one C function `entry`
// giving its table: a struct of function pointers that its family's header declares. The engine's side of a family
// keeps the family's public functions and passes each call through the table; the plug-in defines the same functions
// for real and is linked with -Bsymbolic-functions, so that its own calls, and the table's pointers, reach its own
// definitions and never come back through the engine's.
//
// Any thread may call; each library is loaded at most once and never unloaded. One that can't be loaded, or lacks
// its entry, leaves one line in logPlatform naming the library and the reason, and gives nothing then and on every
// later call: the family's functions answer as for a file they can't read.
namespace pellam::PlugIn {

// The table of the plug-in `name` ("QuilloryMedia"), loaded now unless it was; null when it can't be had.
const void *table(const char *name, const char *entry);

// The same, kept after the first call: a family's calls pass through here on every file read, without the lock.
template <class Table> const Table *tableOf(const char *name, const char *entry)
{
    static const Table *const loaded = static_cast<const Table *>(table(name, entry));
    return loaded;
}

// The folder the plug-ins are looked for in: the engine library's own, or the one lookIn() gave.
QString folder();

// For tests of a missing plug-in: look in `folder` instead. Takes effect for the plug-ins not loaded yet.
void lookIn(const QString &folder);

// True when the plug-in `name` is mapped into this process, by a load or by a program that links it.
bool isMapped(const char *name);

} // namespace pellam::PlugIn
