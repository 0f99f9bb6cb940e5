// The questions about one file: the entry that picks one by the file's type, and the questions themselves.
#pragma once

#include "LanguageModel/AnswerSchemas.h"
#include "LanguageModel/Judgement.h"
#include "LanguageModel/ModelJudge.h"
#include "Records/FileCategory.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"
#include "Records/Theme.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// No state of their own: what outlives a call is the answer book and the model's health record. Await them on the
// thread of the answer book (the main thread) for judge(), on any thread with an event loop for the others; many
// files may be judged at once, and each question waits for its place in the shared gate. `style` is the owner's
// naming examples for the rules' category of the file; `asking` names the gate and health record (tests pass their
// own). Every question but judge() and settled() fails with the error of its asking (a time-out, a model error).
namespace pellam::ModelJudge {

// The model's view of one file: the answer book's stored answer for the file's question key, else, once for that
// key, the question its type calls for: a video, a recording, a picture, a document when a name is wanted, else the
// kind alone. Nothing when the file has no type, there was nothing to ask about, or the question failed. Never fails.
[[nodiscard]] QCoro::Task<std::optional<Judgement>> judge(FileFacts facts, FileContent content, bool wantsName,
                                                          QStringList style, Asking asking = {});

// What a document is, its title, printed date and total; the first page shown for a scanned PDF when the model can
// see. A title, date or amount the file does not bear out is left out.
[[nodiscard]] QCoro::Task<std::optional<Judgement>> aboutDocument(FileFacts facts, FileContent content,
                                                                  QStringList style, Asking asking = {});

// What a picture shows and what to call it, shown the picture when the model can see; a picture with writing is also
// asked what it is and which one. A vague title of a picture that was shown gets one follow-up question. No title
// unless `wantsName`.
[[nodiscard]] QCoro::Task<std::optional<Judgement>> aboutPicture(FileFacts facts, FileContent content, bool wantsName,
                                                                 QStringList style, Asking asking = {});

// What a video is, shown its frames worth showing when the model can see; nothing, unasked, when nothing was read.
// No title unless `wantsName`.
[[nodiscard]] QCoro::Task<std::optional<Judgement>> aboutVideo(FileFacts facts, FileContent content, bool wantsName,
                                                               QStringList style, Asking asking = {});

// What a recording talks about and what to call it; nothing, unasked, when nothing was heard.
[[nodiscard]] QCoro::Task<std::optional<Judgement>> aboutRecording(FileFacts facts, FileContent content,
                                                                   QStringList style, Asking asking = {});

// The kind of a document alone, told that another reader thought it is `hint` when there is one.
[[nodiscard]] QCoro::Task<std::optional<Judgement>> verdict(FileFacts facts, FileContent content,
                                                            std::optional<FileCategory> hint, Asking asking = {});

// The category to go on with after the model said `said`, and whether it counts as settled: the model's when the
// rules are not certain or agree; else the rules' category, settled only when a second question names it too.
// Never fails.
[[nodiscard]] QCoro::Task<std::pair<FileCategory, bool>> settled(FileCategory said, FileFacts facts,
                                                                 FileContent content, Asking asking = {});

// The picture questions' settings, read from the environment once: the longest side of a picture shown
// ("QUILLORY_PICTURE_SIDE", else 1024) and a bound on their prompts' room ("QUILLORY_PICTURE_ROOM", else none).
[[nodiscard]] qint64 pictureSide();
[[nodiscard]] std::optional<qint64> pictureRoom();
// A whole number as those settings take it: an optional sign and decimal digits only, within 64 bits.
[[nodiscard]] std::optional<qint64> wholeNumber(const QByteArray &text);
// Whether a picture's read text has writing: a run of two or more letters (of any script).
[[nodiscard]] bool hasWriting(const QString &text);

// What the answers' closed choices mean to the engine.
[[nodiscard]] FileCategory category(AIKind kind);
[[nodiscard]] FileCategory category(AIPictureKind kind);
[[nodiscard]] std::optional<Theme> theme(AITheme theme);

} // namespace pellam::ModelJudge
