// The questions about time-based media: what a video is, shown its frames, and what a recording talks about.
#include "LanguageModel/JudgeQuestions.h"

#include "Async/Async.h"
#include "Async/Stopwatch.h"
#include "LanguageModel/Instructions.h"
#include "LanguageModel/PromptLines.h"
#include "Platform/VideoFrames.h"
#include "Reading/Pictures/PictureWords.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::ModelJudge {
namespace {

constexpr int frameSide = 768;
constexpr int videoTokens = 170;
constexpr int recordingTokens = 110;

// The frames shown to the model with the times they were asked for. A time whose picture can't be decoded is left
// out together with its picture, so the prompt names only the times of frames it really shows.
struct ShownFrames
{
    QList<QImage> pictures;
    QStringList times;
};

QCoro::Task<ShownFrames> shownFrames(const FileFacts &facts, const FileContent &content)
{
    if (!AppleIntelligence::canSee())
        co_return ShownFrames{};
    const VideoFrames::Request request{.times = framesWorthShowing(content), .longestSide = frameSide};
    co_return co_await Stopwatch::time(u"model: fetching frames"_s, [&] {
        return onParserPool([url = facts.url, request] {
            ShownFrames shown;
            const QList<std::optional<VideoFrames::Frame>> decoded = VideoFrames::decode(url, request);
            for (qsizetype index = 0; index < decoded.size() && index < request.times.size(); ++index) {
                if (!decoded[index])
                    continue;
                shown.pictures.append(decoded[index]->image);
                shown.times.append(clockTime(request.times[index]));
            }
            return shown;
        });
    });
}

// What the video prompt adds after the lines: the frames' times, else a simpler program's guess at its subject.
QString afterVideoLines(const ShownFrames &shown, const FileContent &content)
{
    if (!shown.times.isEmpty())
        return u"\nThe pictures are frames from "_s + shown.times.join(u", "_s) + u'.';
    if (const std::optional<QString> subject = PictureWords::subject(content.imageLabels))
        return u"\nA simpler program thinks it shows: "_s + *subject + u'.';
    return {};
}

bool nothingToGoOn(const ShownFrames &shown, const FileContent &content)
{
    return shown.pictures.isEmpty() && content.spoken.isEmpty() && content.text.isEmpty() &&
           content.subtitles.isEmpty() && content.imageLabels.isEmpty();
}

} // namespace

QCoro::Task<std::optional<Judgement>> aboutVideo(FileFacts facts, FileContent content, bool wantsName,
                                                 QStringList style, Asking asking)
{
    ShownFrames shown = co_await shownFrames(facts, content);
    if (nothingToGoOn(shown, content))
        co_return std::nullopt;
    const qsizetype count = shown.pictures.size();
    PromptBuilder prompt = [facts, content, style, after = afterVideoLines(shown, content)](int room) {
        return lines(facts, content, style, room, u"Words seen on screen"_s) + after;
    };
    const AIVideo answer = co_await Stopwatch::time(u"model: video, %1 frames"_s.arg(count), [&] {
        return ask<AIVideo>(videos(), std::move(prompt), std::move(shown.pictures), videoTokens, asking);
    });
    Judgement judged = judgement(answer.summary, wantsName ? answer.title : QString(), {}, {}, facts, content);
    judged.theme = theme(answer.theme);
    judged.videoKind = VideoKind::fromRawValue(answer.kind.rawValue());
    judged.saw = count > 0;
    co_return judged;
}

QCoro::Task<std::optional<Judgement>> aboutRecording(FileFacts facts, FileContent content, QStringList style,
                                                     Asking asking)
{
    if (content.spoken.isEmpty())
        co_return std::nullopt;
    // An empty words label leaves the file's own text out: a recording is named by what is said.
    PromptBuilder prompt = [facts, content, style](int room) { return lines(facts, content, style, room, {}); };
    const AIRecording answer = co_await Stopwatch::time(u"model: recording"_s, [&] {
        return ask<AIRecording>(recordings(), std::move(prompt), {}, recordingTokens, asking);
    });
    co_return judgement(answer.summary, answer.title, {}, {}, facts, content);
}

} // namespace pellam::ModelJudge
