// The sentences that tell the user which files an undo could not put back, or a sort could not move.
#pragma once

#include "Foundation/FileUrl.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <utility>

// Stateless and pure; any thread. Each sentence is looked up as a whole in the "UndoReport" translation context
// (%1 for a text, %n for a count); the English form is the fallback.
namespace pellam::UndoReport {

// A file and what went wrong with it.
using Failure = std::pair<FileUrl, std::exception_ptr>;

// After an undo: one sentence about the files no longer where the history left them (`missing`), then one about the
// files that failed otherwise, joined by a space. Nothing when both lists are empty.
std::optional<QString> summary(const QList<FileUrl> &missing, const QList<Failure> &failed);
// After a sort: nothing, the one failure's description, or a sentence that counts the files and quotes the first.
std::optional<QString> notSorted(const QList<Failure> &failures);
// At most three names in curly quotes: “a”; “a” and “b”; “a”, “b” and “c”; “a”, “b”, “c” and 2 more.
QString list(const QStringList &names);

// The failure's one sentence for the user: the engine's own sentence, or the failure's text with a capital first
// letter and a closing full stop, where the system's own words for an error give way to plain ones.
QString description(const std::exception_ptr &failure);

} // namespace pellam::UndoReport
