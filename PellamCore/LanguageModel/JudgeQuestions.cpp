// The entry of the questions about one file, and what the answers' closed choices mean to the engine.
#include "LanguageModel/JudgeQuestions.h"

#include "LanguageModel/AnswerBook.h"
#include "Records/ContentType.h"
#include "Understanding/CategoryJudgement.h"

#include <QRegularExpression>

namespace pellam::ModelJudge {
namespace {

bool conforms(const FileFacts &facts, const ContentType &group)
{
    return facts.type && facts.type->conforms(group);
}

// The question the file's type calls for; nothing, unasked, for a file without a type.
QCoro::Task<std::optional<Judgement>> question(FileFacts facts, FileContent content, bool wantsName, QStringList style,
                                               Asking asking)
{
    if (!facts.type)
        co_return std::nullopt;
    if (conforms(facts, ContentType::movie()))
        co_return co_await aboutVideo(std::move(facts), std::move(content), wantsName, std::move(style), asking);
    if (conforms(facts, ContentType::audio()))
        co_return co_await aboutRecording(std::move(facts), std::move(content), std::move(style), asking);
    if (conforms(facts, ContentType::image()))
        co_return co_await aboutPicture(std::move(facts), std::move(content), wantsName, std::move(style), asking);
    if (wantsName)
        co_return co_await aboutDocument(std::move(facts), std::move(content), std::move(style), asking);
    co_return co_await verdict(std::move(facts), std::move(content), std::nullopt, asking);
}

std::optional<qint64> environmentNumber(const char *name)
{
    return wholeNumber(qgetenv(name));
}

} // namespace

QCoro::Task<std::optional<Judgement>> judge(FileFacts facts, FileContent content, bool wantsName, QStringList style,
                                            Asking asking)
{
    const QString key = AnswerBook::key(facts, content, wantsName);
    // A question that fails is no answer (its time-out or fault is already counted by the health record): the book
    // stores none, so the next look at the file asks again.
    co_return co_await AnswerBook::shared().answer(
        key, [facts = std::move(facts), content = std::move(content), wantsName, style = std::move(style), asking] {
            return question(facts, content, wantsName, style, asking);
        });
}

qint64 pictureSide()
{
    static const qint64 side = environmentNumber("QUILLORY_PICTURE_SIDE").value_or(1024);
    return side;
}

std::optional<qint64> pictureRoom()
{
    static const std::optional<qint64> room = environmentNumber("QUILLORY_PICTURE_ROOM");
    return room;
}

std::optional<qint64> wholeNumber(const QByteArray &text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString written = QString::fromLatin1(text);
    if (!whole.match(written).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 number = written.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

bool hasWriting(const QString &text)
{
    int run = 0;
    for (const char32_t character : text.toUcs4()) {
        run = QChar::isLetter(character) ? run + 1 : 0;
        if (run >= 2)
            return true;
    }
    return false;
}

// Each kind is the category of its name; otherDocument, which names none, is a plain document.
FileCategory category(AIKind kind)
{
    return FileCategory::fromRawValue(kind.rawValue()).value_or(FileCategory::document);
}

FileCategory category(AIPictureKind kind)
{
    return FileCategory::fromRawValue(kind.rawValue()).value_or(FileCategory::document);
}

std::optional<Theme> theme(AITheme theme)
{
    return Theme::fromRawValue(theme.rawValue());
}

} // namespace pellam::ModelJudge
