// What one pass of the naming pipeline has worked out about a file so far, handed from each stage to the next.
#pragma once

#include "Foundation/FileUrl.h"
#include "LanguageModel/Judgement.h"
#include "Naming/EngineTrace.h"
#include "Naming/FileDescription.h"
#include "Naming/Lessons.h"
#include "Naming/Pellamer.h"
#include "Records/FileCategory.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"
#include "Records/Proposal.h"
#include "Records/Theme.h"
#include "Records/VideoKind.h"
#include "Understanding/CategoryJudgement.h"
#include "Understanding/KnownDocuments.h"

#include <QString>

#include <optional>

namespace pellam {

// A plain value that lives for one call of the pipeline, on the caller's thread; the kind stage fills the first
// block, the title stage the second, and the name stage reads both.
struct NamingPass
{
    // The kind.
    std::optional<FileCategory> fixed; // the category the file's type alone settles
    Classifier::Judgement reading{FileCategory::other, Classifier::Certainty::weak}; // the rules' category and sureness
    bool wantsName = false;              // the engine is to propose a new name
    std::optional<Lessons::Kind> lesson; // the kind the user taught for files like this one, when it stands
    bool lessonKept = true;              // false only when a taught kind was dropped as contradicted
    std::optional<KnownDocuments::Known> known;
    std::optional<FileCategory> formatKind; // the kind the file's format suggests
    bool headed = false;                    // the name or top lines carry a plain heading
    FileCategory category = FileCategory::other;
    bool evidenceDoubt = false; // the votes left a doubt
    std::optional<Theme> theme;
    std::optional<VideoKind> videoKind;

    // The title.
    std::optional<FileDescription> description; // absent: the file keeps its name
    bool pickedRules = false;                   // the rules' title won over the judgement's
    std::optional<QString> nameDoubt;           // a doubt about the name, shown first when it makes the file unsure

    [[nodiscard]] bool noLesson() const { return !lesson; }
};

// The pipeline's stages, in the order Pellamer::build runs them; pure like it, and called from any thread.
namespace NamingStages {

// The kind: category, taught kind, known document, format kind, votes, theme and video kind.
[[nodiscard]] NamingPass kind(const Pellamer &engine, const FileFacts &facts, const FileContent &content,
                              const std::optional<Judgement> &judged, const EngineContext &context);

// The title: the file's description from a known document, a locked file, the rules or the judgement, checked
// against what the file prints and polished. Only for a file the engine is to name.
void title(NamingPass &pass, const FileFacts &facts, const FileContent &content, const std::optional<Judgement> &judged,
           const EngineContext &context);

// The name, folder, summary, source, reasons, sureness and doubts, made into the proposal.
[[nodiscard]] Proposal proposal(const Pellamer &engine, NamingPass pass, const FileFacts &facts,
                                const FileContent &content, const std::optional<Judgement> &judged,
                                const FileUrl &folder, const EngineContext &context);

// Whether a picture's read text has a word of two letters or more once its credit, copyright and watermark lines
// are set aside.
[[nodiscard]] bool carriesWords(const QString &text);

} // namespace NamingStages

} // namespace pellam
