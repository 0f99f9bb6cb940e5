// What the viewer's models read and do outside themselves: the engine's readers, the language model, the translator,
// the speech reader and the desktop. Tests give their own.
#pragma once

#include "Model/DetailsCardModel.h"
#include "Model/SearchParts.h"

#include "Foundation/FileUrl.h"
#include "LanguageModel/Translator.h"
#include "Reading/Media/SpeechReader.h"
#include "Search/RecordingOutline.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace pellam {

// A plain value of functions, called on the main thread; the coroutines resume there and never throw. Made as it is,
// it reads nothing and does nothing: no text, no points, no language, no speech, no application, no translation.
// The application's are gathered by the shell (ScreenParts::viewer).
struct ViewerServices
{
    // The file's plain text as the content reader gives it; empty when it can't be read.
    std::function<QCoro::Task<QString>(FileUrl file)> text = [](FileUrl) -> QCoro::Task<QString> {
        co_return QString();
    };
    // Up to three points about the text in the named language; none without an answer.
    std::function<QCoro::Task<std::optional<QStringList>>(QString text, QString name, QString language)> summary =
        [](QString, QString, QString) -> QCoro::Task<std::optional<QStringList>> { co_return std::nullopt; };
    // The text's dominant language as a BCP 47 code; none when it can't be told reliably.
    std::function<std::optional<QString>(const QString &text)> language = [](const QString &) {
        return std::optional<QString>();
    };
    std::function<QCoro::Task<Translator::Outcome>(QString text, QString from, QString to)> translate =
        [](QString, QString from, QString) -> QCoro::Task<Translator::Outcome> {
        co_return Translator::Outcome{
            Translator::Outcome::Kind::unsupported,
            QStringLiteral("This computer can't translate %1 yet.").arg(Translator::languageName(from))};
    };
    // The whole recording heard, up to `longest` seconds.
    std::function<QCoro::Task<std::optional<SpeechReader::Transcript>>(FileUrl file, double longest)> listen =
        [](FileUrl, double) -> QCoro::Task<std::optional<SpeechReader::Transcript>> { co_return std::nullopt; };
    std::function<QCoro::Task<RecordingOutline>(QList<SpokenPiece> pieces, double duration)> outline =
        [](QList<SpokenPiece>, double) -> QCoro::Task<RecordingOutline> { co_return RecordingOutline(); };
    // The language model's state now, and whether the user lets it sum files up.
    std::function<ModelStatus()> modelStatus = [] { return ModelStatus::unavailable; };
    std::function<bool()> useModel = [] { return false; };
    // The desktop's name of the file's default application; empty when none.
    std::function<QString(const FileUrl &file)> applicationName = [](const FileUrl &) { return QString(); };
    // Opens the file in its default application: the system's reason when it can't.
    std::function<std::optional<QString>(const FileUrl &file)> open = [](const FileUrl &) {
        return std::optional<QString>(QStringLiteral("No application is set to open files of this type."));
    };
    // Shows the file selected in the file manager.
    std::function<void(const QUrl &file)> showItem = [](const QUrl &) {};
    // Where to save a text file, starting at `suggested` (folder and name); none when the user cancels.
    std::function<QCoro::Task<std::optional<QUrl>>(QUrl suggested)> saveAs =
        [](QUrl) -> QCoro::Task<std::optional<QUrl>> { co_return std::nullopt; };
    // Puts plain text on the clipboard.
    std::function<void(const QString &text)> copy = [](const QString &) {};
    // One sentence for the user in the model's message.
    std::function<void(const QString &sentence)> tell = [](const QString &) {};
    // What the key-details card reads; none: the panel shows no key details.
    std::function<DetailsCardModel::Reads()> details;
};

} // namespace pellam
