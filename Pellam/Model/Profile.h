// Where the application model keeps its data: its preferences, its history and its search index.
#pragma once

#include "Foundation/FileUrl.h"

#include <QString>

#include <memory>

namespace pellam {

class HistoryStore;
class MoveJournal;
class UserDefaults;

// The application's id, the name of its D-Bus service, desktop file and preferences domain.
inline constexpr auto applicationId = "com.quillory.app";
// The id the application had before; its preferences domain is carried over once.
inline constexpr auto formerApplicationId = "app.pellam.Pellam";

// A value shared by copies; the model holds one for its whole life and everything that reads or writes the
// preferences, the history or the index goes through it. Made and used on the main thread.
struct Profile
{
    std::shared_ptr<UserDefaults> defaults;
    std::shared_ptr<HistoryStore> history;
    FileUrl searchIndex;
    bool isTest = false;

    // The folder of the history file and the other support files ("lessons.json", the journal, the index).
    FileUrl supportFolder() const;
    // The move journal beside the history, the one the history store trims after each durable save.
    std::shared_ptr<MoveJournal> journal() const { return m_journal; }

    // The profile of a normal run: "Quillory.conf" in the configuration folder, the history in
    // "$XDG_DATA_HOME/Pellam/". With QUILLORY_TEST_PROFILE=DIR set, the test profile of DIR instead.
    static Profile standard();
    // Every file in `folder`: the preferences, the history, the journal and the index; `isTest` set.
    static Profile test(const QString &folder);

private:
    static Profile in(const QString &preferencesFile, const FileUrl &supportFolder, bool isTest);

    std::shared_ptr<MoveJournal> m_journal;
};

// Copies, once per user, the preferences stored under the former id into the current domain `current`: keys the
// current domain already has keep their value, and "carriedOverFrom" is written even when there was nothing to copy.
// Under the former id itself, or once the marker exists, nothing happens. Main thread.
void carrySettingsOver(UserDefaults &current, const QString &currentId, const QString &formerFile);

} // namespace pellam
