// The three actions the application offers to scripts and the desktop's automation: sort a folder, sort Downloads,
// and find files by what they are. The D-Bus service and the command-line verbs run them.
#pragma once

#include "Foundation/FileUrl.h"
#include "Model/AppModel.h"
#include "Model/SortRuns.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace pellam {

// What an action answers: its value, when it has one, and the sentence shown or spoken.
struct IntentResult
{
    std::optional<int> value;
    QString dialog;

    friend bool operator==(const IntentResult &, const IntentResult &) = default;
};

// An action that can't run without a value it lacks; what() is the question to ask the user.
class IntentNeedsValue : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// An action asked for a place Quillory leaves alone (SortablePlaces); what() tells why. Nothing was done.
class IntentRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Each perform() runs on the main thread over the one model and copies what it needs before the task starts, so the
// intent may go before it ends; a missing value throws at once. A model gone while it runs ends it with
// std::runtime_error.

// "Sort Folder": the folder's loose files sorted at once. No folder: IntentNeedsValue; a hidden, home or system folder:
// IntentRefused; nothing sorted then.
struct SortFolderIntent
{
    std::optional<FileUrl> folder;

    QCoro::Task<IntentResult> perform(AppModel &model) const;
    // "Sorted 1 file in <name>." or "Sorted <n> files in <name>.", then what could not be sorted.
    static QString dialog(const SortRuns::SortedNow &done, const QString &folderName);
};

// "Sort Downloads": the user's Downloads folder sorted at once; IntentRefused when it is set to a place Quillory
// leaves alone (the home itself, say).
struct SortDownloadsIntent
{
    QCoro::Task<IntentResult> perform(AppModel &model) const;
    // "Your Downloads are already in order." when nothing was sorted and nothing failed, else
    // "Sorted <n> files in Downloads." (also for one), then what could not be sorted.
    static QString dialog(const SortRuns::SortedNow &done);
};

// "Find Files by What They Are": the main window comes forward and the question goes into its search entry. No
// question (empty text): IntentNeedsValue.
struct FindFilesIntent
{
    QString question;

    QCoro::Task<IntentResult> perform(AppModel &model) const;
};

} // namespace pellam
