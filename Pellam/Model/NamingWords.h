// The words that say files are named by basic rules while the local language model can't name them, one sentence for
// each status of the model, and where Settings chooses how files are named. The sidebar's naming status and the
// folder page's notice both say them.
#pragma once

#include "LanguageModel/AppleIntelligence.h"
#include "Model/SearchParts.h"

#include <QString>

namespace pellam {

// Pure; any thread (through the interface-text cache).
class NamingWords
{
public:
    // The Settings window's pane where the naming is chosen.
    static QString settingsPane();
    // The model's status as the naming reads it.
    static AppleIntelligence::Status statusOf(ModelStatus status);
    // Why files are named by basic rules while the model is in `status`, translated; empty when it is ready.
    static QString basicRules(AppleIntelligence::Status status);
};

} // namespace pellam
