// The naming engine: the small checks its first answer, its sharpening and its pipeline share.
#pragma once

#include "Foundation/FileUrl.h"
#include "Naming/EngineTrace.h"
#include "Naming/FileDescription.h"
#include "Naming/Judgement.h"
#include "Records/FileCategory.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"
#include "Records/Moment.h"
#include "Records/Proposal.h"

#include <QList>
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

    // Reading order and duplicate proposals. Both read only the file system's facts (never content), on the
    // calling thread, and never fail.

    // The files in the order a folder reads them: cheapest to read first (everything else, then pictures and PDFs,
    // then audio, then movies), and among equals the one added to its folder last first; ties keep their order. A
    // file whose facts can't be read ranks as cheap and oldest.
    [[nodiscard]] static QList<FileUrl> readingOrder(const QList<FileUrl> &files);
    // The proposal that sends `file`, a copy of `original`, unrenamed into the folder's "Duplicates" folder, whatever
    // the settings say. Sure; the user's rules don't apply to it.
    [[nodiscard]] static Proposal duplicate(const FileUrl &file, const FileUrl &original, const FileUrl &folder);

    // Following the user's rules, and the waiting proposal. Both read the file's facts from the file system on the
    // calling thread and never fail; `folder` is the watched folder the file lies in.

    // The proposal as the first of the user's rules that fits it (in the order of the settings) makes it: sure and
    // never sent for a closer look. Unchanged when no rule fits.
    [[nodiscard]] Proposal following(const Proposal &proposal, const FileUrl &folder) const;
    // The proposal of a file left to the user unread (its reading once ended the program, or ran out of time): it
    // keeps its name, goes to the folder of the category its type gives, and is not sure. The user's rules that need
    // no reading (names, extensions, places, and kinds the type settles) still decide it.
    [[nodiscard]] Proposal waiting(const FileUrl &file, const FileUrl &folder) const;
};

} // namespace pellam
