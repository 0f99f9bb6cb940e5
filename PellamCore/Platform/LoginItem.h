// Starting a program at login: the desktop's autostart entries, the application's "com.quillory.app.desktop" first.
#pragma once

#include "Foundation/FileUrl.h"

// Stateless; the main thread calls it (the switch in Settings and the model's start). The entry is the application's
// own file: switching off removes it.
namespace pellam::LoginItem {

// "$XDG_CONFIG_HOME/autostart/com.quillory.app.desktop".
[[nodiscard]] FileUrl standardEntry();

// On when the entry exists and does not say "Hidden=true" (how a desktop switches an entry off).
[[nodiscard]] bool isOn(const FileUrl &entry = standardEntry());

// Writes the entry running "quillory --at-login" (on) or removes it (off). Throws std::runtime_error or
// std::system_error with the system's reason when the folder or the file can't be written or removed; the entry is
// then as it was.
void set(bool on, const FileUrl &entry = standardEntry());

// An entry of the program `name` (shown by the desktop's startup settings) running `command`, written in one step over
// what `entry` held; throws as set() does.
void write(const FileUrl &entry, const QString &name, const QString &command);
// Removes the entry; one that is missing already is no failure. Throws as set() does.
void remove(const FileUrl &entry);

} // namespace pellam::LoginItem
