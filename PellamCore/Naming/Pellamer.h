// The naming engine: the small checks its first answer, its sharpening and its pipeline share.
#pragma once

#include "Naming/EngineTrace.h"
#include "Naming/FileDescription.h"
#include "Naming/Judgement.h"
#include "Records/FileCategory.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"
#include "Records/Moment.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace pellam {

// Every member here is pure over fixed tables (built once on first use): any thread may call any of them.
class Pellamer
{
public:
    using Trace = EngineTrace;
    using Replay = EngineReplay;
    using Context = EngineContext;

    // Lower-case words that say nothing about what a file is ("document", "scan", "details", "the", "english"…).
    static const QSet<QString> &vagueNameWords();

    // Why a finished title makes a weak name, as one sentence for the user: it says only that the file is a
    // document, or a bill's name doesn't say who it is from. Nothing when the name is fine.
    [[nodiscard]] static std::optional<QString> weakName(const FileDescription &description, FileCategory category,
                                                         const FileFacts &facts, const FileContent &content);

    // When and where a picture or video was taken and what it shows; nothing for other files and for screenshots.
    [[nodiscard]] static std::optional<Moment> moment(const FileFacts &facts, const FileContent &content);

    // A judgement made without the language model for a recorded meeting or talk, titled from its transcript;
    // nothing for other recordings and when the transcript gives no title (the model is asked then).
    [[nodiscard]] static std::optional<Judgement> spokenTitle(const FileFacts &facts, const FileContent &content);

    // Whether the rules' reading of the file disagrees with the model's category, which makes the proposal unsure.
    // `known` tells whether the file is a well-known document (the engine's known-document test).
    [[nodiscard]] static bool wordsDisagree(const std::optional<Judgement> &judgement, const FileFacts &facts,
                                            const FileContent &content,
                                            const std::function<bool(const FileFacts &, const FileContent &)> &known);
};

} // namespace pellam
