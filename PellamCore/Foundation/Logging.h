// The engine's logging categories, one per layer, so a developer can switch each on or off by its name.
#pragma once

#include <QLoggingCategory>

// A failure that is caught and passed over leaves one line in its layer's category: the file, the step, the reason.
// Qt's logging is safe from any thread.
namespace pellam {

Q_DECLARE_LOGGING_CATEGORY(logFoundation) // "pellam.foundation"
Q_DECLARE_LOGGING_CATEGORY(logAsync)      // "pellam.async"
Q_DECLARE_LOGGING_CATEGORY(logPlatform)   // "pellam.platform"
Q_DECLARE_LOGGING_CATEGORY(logRecords)    // "pellam.records"
Q_DECLARE_LOGGING_CATEGORY(logFiles)      // "pellam.files"
Q_DECLARE_LOGGING_CATEGORY(logReading)    // "pellam.reading"
Q_DECLARE_LOGGING_CATEGORY(logNaming)     // "pellam.naming"
Q_DECLARE_LOGGING_CATEGORY(logMoves)      // "pellam.moves"
Q_DECLARE_LOGGING_CATEGORY(logHistory)    // "pellam.history"

Q_DECLARE_LOGGING_CATEGORY(logUnderstanding) // "pellam.understanding"
Q_DECLARE_LOGGING_CATEGORY(logLanguageModel) // "pellam.languagemodel"
Q_DECLARE_LOGGING_CATEGORY(logInsights)      // "pellam.insights"

} // namespace pellam
