// The categories' names; warnings and above are on by default.
#include "Foundation/Logging.h"

namespace pellam {

// Defines the categories that the header declares, so a new one needs a line in both places. Debug
// and info messages stay silent until a logging rule such as "pellam.files.debug=true" turns them
// on; each name here is what such rules match.
Q_LOGGING_CATEGORY(logFoundation, "pellam.foundation", QtWarningMsg)
Q_LOGGING_CATEGORY(logAsync, "pellam.async", QtWarningMsg)
Q_LOGGING_CATEGORY(logPlatform, "pellam.platform", QtWarningMsg)
Q_LOGGING_CATEGORY(logRecords, "pellam.records", QtWarningMsg)
Q_LOGGING_CATEGORY(logFiles, "pellam.files", QtWarningMsg)
Q_LOGGING_CATEGORY(logReading, "pellam.reading", QtWarningMsg)
Q_LOGGING_CATEGORY(logNaming, "pellam.naming", QtWarningMsg)
Q_LOGGING_CATEGORY(logMoves, "pellam.moves", QtWarningMsg)
Q_LOGGING_CATEGORY(logHistory, "pellam.history", QtWarningMsg)
Q_LOGGING_CATEGORY(logUnderstanding, "pellam.understanding", QtWarningMsg)
Q_LOGGING_CATEGORY(logLanguageModel, "pellam.languagemodel", QtWarningMsg)
Q_LOGGING_CATEGORY(logInsights, "pellam.insights", QtWarningMsg)

} // namespace pellam
