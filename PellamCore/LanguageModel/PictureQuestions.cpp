// The picture questions: what a picture shows and what to call it, and what exactly a vaguely named one is.
#include "LanguageModel/JudgeQuestions.h"

#include "Async/Async.h"
#include "Async/Stopwatch.h"
#include "Foundation/Logging.h"
#include "LanguageModel/Instructions.h"
#include "LanguageModel/PromptLines.h"
#include "Reading/Pictures/PictureScaling.h"
#include "Reading/Pictures/PictureWords.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::ModelJudge {
namespace {

constexpr int writtenTokens = 160;
constexpr int plainTokens = 140;
constexpr int detailTokens = 24;
constexpr qsizetype hintWordsShown = 5;
constexpr qsizetype detailWordsAtMost = 5;

// Either main question's answer in one form; a plain answer has empty `whatItIs` and `whichOne`.
struct PictureAnswer
{
    // mainAnswer() fills these by position, so their order must match its initializer lists.
    QString summary;
    QString title;
    AIPictureKind kind = AIPictureKind::photo;
    AITheme theme = AITheme::none;
    QString whatItIs;
    QString whichOne;
};

// The picture scaled for the model, when it can see; none when it can't or the file won't decode.
QCoro::Task<QList<QImage>> shownPictures(const FileFacts &facts)
{
    if (!AppleIntelligence::canSee())
        co_return {};
    // The side is a 64-bit number and is clamped to the range of int before it is narrowed. The
    // work runs on the parser pool with its own copy of the URL.
    QImage picture = co_await onParserPool(
        [url = facts.url] { return PictureReading::picture(url, int(std::clamp<qint64>(pictureSide(), 0, INT_MAX))); });
    // An empty list is how aboutPicture() learns that the model was shown nothing.
    co_return picture.isNull() ? QList<QImage>() : QList<QImage>{std::move(picture)};
}

// The returned builder may run once per attempt, each time with another room, so it owns copies of
// all it needs. The guess is worked out once, here, and is added after the lines, outside the
// room.
PromptBuilder picturePrompt(FileFacts facts, FileContent content, QStringList style, bool attached)
{
    QString guess;
    // The labels stand in for the picture, so they are given only when none is attached. Specific
    // labels come first: with four of them and three hints, the five shown are the four labels and
    // one hint.
    if (!attached) {
        const QStringList hints = PictureWords::specific(content.imageLabels) + content.imageHints;
        if (!hints.isEmpty())
            guess = u"\nA simpler program thinks it shows: "_s +
                    hints.first(std::min(hints.size(), hintWordsShown)).join(u", "_s) + u'.';
    }
    return [facts = std::move(facts), content = std::move(content), style = std::move(style), guess](int room) {
        // The picture's own limit can only lower the room: with a limit of 2000, the first
        // attempt's 5200 becomes 2000, while an overflow retry keeps its 1800.
        const int used = pictureRoom() ? int(std::min<qint64>(room, *pictureRoom())) : room;
        return lines(facts, content, style, used, u"Words written in the picture"_s) + guess;
    };
}

// Picks the schema and instructions by whether the picture has writing, then brings both kinds of
// answer into one form for the callers.
QCoro::Task<PictureAnswer> mainAnswer(bool writing, PromptBuilder prompt, QList<QImage> shown, Asking asking)
{
    if (writing) {
        const AIWrittenPicture answer = co_await Stopwatch::time(u"model: picture with writing"_s, [&] {
            return ask<AIWrittenPicture>(writtenPictures(), std::move(prompt), std::move(shown), writtenTokens, asking);
        });
        co_return PictureAnswer{answer.summary, answer.title,    answer.kind,
                                answer.theme,   answer.whatItIs, answer.whichOne};
    }
    const AIPicture answer = co_await Stopwatch::time(u"model: picture"_s, [&] {
        return ask<AIPicture>(pictures(), std::move(prompt), std::move(shown), plainTokens, asking);
    });
    co_return PictureAnswer{answer.summary, answer.title, answer.kind, answer.theme, {}, {}};
}

// The follow-up's answer when it says exactly what the thing is: not empty, no echo, five words at most.
bool takesDetail(const QString &subject)
{
    // The subject is lowercased before the lookup, so echoes() must hold lowercase entries to
    // match. Empty parts are skipped, so doubled spaces don't count as words.
    return !subject.isEmpty() && !echoes().contains(subject.toLower()) &&
           subject.split(u' ', Qt::SkipEmptyParts).size() <= detailWordsAtMost;
}

// The title to go on with: the follow-up's answer when it is asked and good, else the main answer's title.
QCoro::Task<QString> chosenTitle(const PictureAnswer &answer, const FileFacts &facts, const QList<QImage> &shown,
                                 Asking asking)
{
    // One vague field is enough to ask again. A plain answer's `whatItIs` is empty, so there
    // isVague() is also judging an empty string.
    if (!isVague(answer.title) && !isVague(answer.whatItIs))
        co_return answer.title;
    const QString prompt = u"The picture was called “"_s + answer.title +
                           u"”. Say exactly what it is, as specifically as you can: for a ball, which sport's ball; "
                           u"for a bird, an animal or a flower, which kind; for food, which dish; for a vehicle, "
                           u"which kind. Answer in 1 to 4 words."_s;
    // The follow-up is a second full question, with its own wait in the gate, time limit and
    // retry. Its failure must not cost the main answer, so it is caught here and the first title
    // stands.
    try {
        const AIPictureDetail detail = co_await Stopwatch::time(u"model: picture, exactly which"_s, [&] {
            // The builder ignores the room, so a retry sends the same text again.
            return ask<AIPictureDetail>(
                pictures(), [prompt](int) { return prompt; }, shown, detailTokens, asking);
        });
        co_return takesDetail(detail.subject) ? detail.subject : answer.title;
    } catch (const std::exception &error) {
        qCInfo(logLanguageModel) << "Follow-up on the picture" << facts.url.path() << "not answered:" << error.what();
    }
    co_return answer.title;
}

} // namespace

// Unlike the video and recording questions, this one has no early way out without a judgement: it
// returns one or throws the main question's error.
QCoro::Task<std::optional<Judgement>> aboutPicture(FileFacts facts, FileContent content, bool wantsName,
                                                   QStringList style, Asking asking)
{
    const QList<QImage> shown = co_await shownPictures(facts);
    const bool attached = !shown.isEmpty();
    const bool writing = hasWriting(content.text);
    // `shown` is passed as a copy because the follow-up may need the same pictures again.
    const PictureAnswer answer =
        co_await mainAnswer(writing, picturePrompt(facts, content, style, attached), shown, asking);
    QString title = answer.title;
    // The follow-up is skipped when no name is wanted or the model saw no picture.
    if (wantsName && attached)
        title = co_await chosenTitle(answer, facts, shown, asking);

    Judgement judged = judgement(answer.summary, wantsName ? title : QString(), {}, {}, facts, content);
    judged.category = category(answer.kind);
    judged.theme = theme(answer.theme);
    judged.saw = attached;
    if (writing) {
        // A title that differs from the main answer's came from the follow-up, and is then used
        // here too: if "Ball" became "Basketball", both the title and `whatItIs` say "Basketball".
        // Otherwise the main answer's own `whatItIs` is kept.
        judged.whatItIs = (title != answer.title ? title : answer.whatItIs).trimmed();
        judged.whichOne = answer.whichOne.trimmed();
    }
    co_return judged;
}

} // namespace pellam::ModelJudge
