// The naming engine: the small checks its first answer, its sharpening and its pipeline share.
#pragma once

#include "Foundation/FileUrl.h"
#include "LanguageModel/Judgement.h"
#include "Naming/EngineTrace.h"
#include "Naming/FileDescription.h"
#include "Naming/KindWeights.h"
#include "Naming/Lessons.h"
#include "Platform/LocalCalendar.h"
#include "Records/FileCategory.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"
#include "Records/Moment.h"
#include "Records/PellamSettings.h"
#include "Records/Proposal.h"
#include "Records/Reason.h"
#include "Records/VideoKind.h"
#include "Understanding/CategoryJudgement.h"
#include "Understanding/KnownDocuments.h"
#include "Understanding/PaperKinds.h"

#include <QCoroTask>
#include <QDateTime>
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

    // Engine value, model readiness and the closer-look test.
    // A value made from the user's settings and lessons, kept unchanged: copies are independent, and every member
    // below may be called from any thread at once. The model tests read the model's state (SystemLanguageModel), the
    // context's replay and the environment afresh on every call.

    Pellamer(PellamSettings settings, Lessons lessons) : settings(std::move(settings)), lessons(std::move(lessons)) {}

    PellamSettings settings;
    Lessons lessons;

    // Whether asking the language model about this reading is worth it: missed words or untranscribed speech always
    // are; known documents, e-books, archives, locked papers and what the rules settle never are.
    [[nodiscard]] bool wantsCloserLook(const FileFacts &facts, const FileContent &content,
                                       const Context &context) const;
    // The model can be asked now: with a replay, whether it recorded an answer; else the setting and the model's
    // availability.
    [[nodiscard]] bool modelReady(const Context &context) const;
    // The model is switched on and available at all: with a replay, whether the recorded run had it on.
    [[nodiscard]] bool modelOn(const Context &context) const;
    // Whether the engine proposes a new name: renaming is on, and every name or only screenshots and unclear names.
    [[nodiscard]] bool wantsName(const FileFacts &facts) const;
    // Whether the model can be shown this file as a picture.
    [[nodiscard]] static bool canLook(const FileFacts &facts, const Context &context);
    // The well-known paper layout the file is; never for recordings, videos or pictures with under 41 characters.
    [[nodiscard]] static std::optional<KnownDocuments::Known> known(const FileFacts &facts, const FileContent &content);
    // The rules alone are sure of a paper: a certain reading that the paper-kind reader bears out at 0.9, with a
    // sender and a kind heading.
    [[nodiscard]] static bool settledWithoutModel(const FileFacts &facts, const FileContent &content,
                                                  const PaperKinds::Models &paperKinds = PaperKinds::Models::shared());
    // A picture (not a paper, not a scan) whose rules' description settles its name by its own writing.
    [[nodiscard]] static bool settledPicture(const FileFacts &facts, const FileContent &content,
                                             const Context &context);

    // Printed dates, sums and text evidence: pure tests that hold the model's answer to what the file prints.

    // The date when the text prints it (or the file is dated by when it was made); else the text's first date; else
    // the date unchanged. `now` bounds the dates read; days are those of `calendar`.
    [[nodiscard]] static std::optional<QDateTime> printedDate(const std::optional<QDateTime> &date,
                                                              const FileContent &content, FileCategory category,
                                                              const QDateTime &now = QDateTime::currentDateTimeUtc(),
                                                              const LocalCalendar &calendar = LocalCalendar::user());
    // The amount, unchanged, when a number printed in the text is the same to within 0.005; else nothing.
    [[nodiscard]] static std::optional<QString> printedSum(const std::optional<QString> &amount, const QString &text);
    // The text prints money or bill words; a prescription never counts.
    [[nodiscard]] static bool billLike(const FileContent &content);
    // The text's words bear out the paper kind (money for bills, a booking for tickets…); true for other kinds.
    [[nodiscard]] static bool plausible(FileCategory category, const QString &text);
    // The text cut at a word boundary to at most `length` characters (graphemes) with "…" added; unchanged when
    // short enough.
    [[nodiscard]] static QString excerpt(const QString &text, qsizetype length);

    // Destination folders.

    // The folder under `folder` where files of the category go, with a video's kind or theme folder and a picture's
    // theme folder below it; nothing when the settings sort nothing there. Pure: creates no folder.
    [[nodiscard]] std::optional<FileUrl> destination(FileCategory category, const FileUrl &folder,
                                                     std::optional<Theme> theme, std::optional<VideoKind> kind) const;

    // Kind voting.
    using Weights = KindWeights;

    // Whether an open file's category is better decided by the paper-kind readers or the model than by the rules'
    // reading: the category that wins (nothing: keep the starting one) and whether the win is doubtful. Pictures that
    // are not papers are never weighed. `weights` stands in for Weights::current() and `paperKinds` for the installed
    // paper-kind readers, for evaluation runs and tests.
    struct Weighed
    {
        std::optional<FileCategory> category;
        bool doubt = false;
        friend bool operator==(const Weighed &, const Weighed &) = default;
    };
    [[nodiscard]] static Weighed weigh(const FileFacts &facts, const FileContent &content,
                                       const Classifier::Judgement &reading, const std::optional<FileCategory> &judged,
                                       bool open, const Context &context,
                                       const std::optional<Weights> &weights = std::nullopt,
                                       const PaperKinds::Models &paperKinds = PaperKinds::Models::shared());
    // The category that is certain without the model: a known document's, else a certain reading's.
    [[nodiscard]] static std::optional<FileCategory> certainKind(const FileFacts &facts, const FileContent &content);

    // Reasons and doubts: the fixed English sentences shown with a proposal.

    // What was heard, seen, read, where the file came from, what recorded it and what the user taught (`taught`, the
    // lesson's word), in that order, each only when there is something to say.
    [[nodiscard]] QList<Reason> reasons(const FileFacts &facts, const FileContent &content,
                                        const std::optional<Judgement> &judged,
                                        const std::optional<QString> &taught) const;
    // Why an unsure proposal waits for the user: a locked file or one with too few words gets one sentence; else
    // what the rules, the paper-kind reader, the model, the page's shape and a taught kind each say.
    [[nodiscard]] static QStringList doubts(const FileFacts &facts, const FileContent &content,
                                            const Classifier::Judgement &reading,
                                            const std::optional<FileCategory> &judged,
                                            const std::optional<Lessons::Kind> &lessonDoubt,
                                            const PaperKinds::Models &paperKinds = PaperKinds::Models::shared());

    // Naming pipeline: one file's facts, content and judgement made into a proposal.

    // The proposal for the file from its facts, its read content, an optional judgement (the language model's answer,
    // or the title the engine drew from a transcript) and the watched folder, under which destination folders are
    // made. Synchronous, never fails and keeps nothing: the same inputs, settings, lessons, environment and models
    // give the same proposal. Reads no file but the file's where-from marks; `context` carries the trace.
    [[nodiscard]] Proposal build(const FileFacts &facts, const FileContent &content,
                                 const std::optional<Judgement> &judged, const FileUrl &folder,
                                 const EngineContext &context = {}) const;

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
    // The proposal of a file whose reading ran out of time: waiting() marked as waiting to be read again, with the
    // doubt "Waiting for its reading"; unchanged when one of the user's rules settled it sure without reading.
    [[nodiscard]] Proposal awaitingReading(const FileUrl &file, const FileUrl &folder) const;

    // Naming engine entry and first answer. Coroutines: await them on a thread with an event loop, for many files at
    // once; the engine is copied into the timed forms' work, so it may go before that work ends. `folder` is the
    // watched folder the file lies in; `context` carries the cancel token, the stopwatch and the trace. None fails: a
    // file that can't be read gets a proposal from what there is.

    // The file's first answer, made without the language model: files whose type settles their category are not
    // read unless their name (or a video's folder) comes from what they hold; a file whose reading once ended the
    // program gets the waiting proposal unread; text recognition never waits for its lane's warm-up. `sharpens`
    // says whether a closer look with the language model is worth it. The user's rules decide last. A reading that
    // missed its words gives awaitingReading(), which a closer look reads again.
    [[nodiscard]] QCoro::Task<Proposal> firstAnswer(FileUrl file, FileUrl folder, Context context = {}) const;
    // The same within `seconds`; when time runs out first, awaitingReading() (read again by a closer look), and the
    // reading under way is cancelled and its answer dropped.
    [[nodiscard]] QCoro::Task<Proposal> firstAnswer(FileUrl file, FileUrl folder, double seconds,
                                                    Context context = {}) const;
    // The whole proposal: the first answer, sharpened when its `sharpens` flag is set.
    [[nodiscard]] QCoro::Task<Proposal> proposal(FileUrl file, FileUrl folder, Context context = {}) const;
    // The same within `seconds`; nothing when time runs out first (the file is left as it is).
    [[nodiscard]] QCoro::Task<std::optional<Proposal>> proposal(FileUrl file, FileUrl folder, double seconds,
                                                                Context context = {}) const;

    // Sharpening with the language model: the first answer's file read again more deeply (missed words, untranscribed
    // speech), the model asked through the answer book unless it rests or can't help (a spoken title, a known
    // document, nothing to show it), a disagreement with certain rules settled by a second opinion, and the proposal
    // built again. Unsure when the second opinion or the file's words don't bear the model out, or when the model
    // had trouble and gave nothing. The first answer comes back unchanged when its file is gone. Await on the answer
    // book's thread (the main thread); never fails. The result never sharpens again. A deeper reading that still
    // missed its words gives awaitingReading() instead of a name made from nothing.
    [[nodiscard]] QCoro::Task<Proposal> sharpened(Proposal first, FileUrl folder, Context context = {}) const;
    // The same within `seconds`; when time runs out first, the first answer unchanged, and the work under way is
    // cancelled and its answer dropped.
    [[nodiscard]] QCoro::Task<Proposal> sharpened(Proposal first, FileUrl folder, double seconds,
                                                  Context context = {}) const;
    // One more try at a reading that ran out (`waiting`, an awaitingReading() proposal): the sharpened proposal when
    // the words came; else awaitingReading() again, unless this is the `last` try: then the proposal built from what
    // was read, marked Reading::ranOut, and one line in logNaming. `waiting` unchanged when its file is gone. Await as
    // sharpened(); never fails.
    [[nodiscard]] QCoro::Task<Proposal> readAgain(Proposal waiting, FileUrl folder, bool last,
                                                  Context context = {}) const;
    // The same within `seconds`; when time runs out first, `waiting` unchanged (the try ran out too).
    [[nodiscard]] QCoro::Task<Proposal> readAgain(Proposal waiting, FileUrl folder, bool last, double seconds,
                                                  Context context = {}) const;
};

} // namespace pellam
