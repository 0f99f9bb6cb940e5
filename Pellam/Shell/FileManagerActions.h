// The file managers' menu entries "Sort with Quillory" and "Smart Rename with Quillory": Nautilus scripts and a
// Dolphin service menu that call `quillory --service … -- FILES`.
#pragma once

#include <QString>
#include <QStringList>

// Run by main() once per start, never in a test profile; main thread. A file that can't be written leaves one log
// line and the others are still written.
namespace pellam::FileManagerActions {

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
[[nodiscard]] QString dataHome();

// Writes the actions under `dataHome`, each calling `program`: "nautilus/scripts/Sort with Quillory" and
// "nautilus/scripts/Smart Rename with Quillory" (shell scripts), "kio/servicemenus/com.quillory.app.desktop". Each
// is executable and is only rewritten when its content differs. Gives the files written.
QStringList install(const QString &dataHome, const QString &program);

} // namespace pellam::FileManagerActions
