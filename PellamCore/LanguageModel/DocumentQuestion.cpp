// The document question: what a document is for, its kind, title, printed date and total.
#include "LanguageModel/JudgeQuestions.h"

#include "Async/Stopwatch.h"
#include "LanguageModel/Instructions.h"
#include "LanguageModel/PromptLines.h"
#include "Reading/Documents/PdfReading.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::ModelJudge {
namespace {

constexpr double pageSide = 1024; // points
constexpr int documentTokens = 180;

// The first page of a scanned PDF, when the model can see it; none for any other document or one that won't draw.
QCoro::Task<QList<QImage>> pagePictures(const FileFacts &facts, const FileContent &content)
{
    if (!content.scanned || !AppleIntelligence::canSee())
        co_return {};
    QImage page = co_await PdfReading::firstPage(facts.url, pageSide);
    co_return page.isNull() ? QList<QImage>() : QList<QImage>{std::move(page)};
}

} // namespace

QCoro::Task<std::optional<Judgement>> aboutDocument(FileFacts facts, FileContent content, QStringList style,
                                                    Asking asking)
{
    QList<QImage> pictures = co_await pagePictures(facts, content);
    const bool showsPage = !pictures.isEmpty();
    PromptBuilder prompt = [facts, content, style, showsPage](int room) {
        QString text = lines(facts, content, style, room, u"Text in the file"_s);
        if (showsPage)
            text += u"\nThe picture is the first page of the file."_s;
        return text;
    };
    const AIDocument answer = co_await Stopwatch::time(u"model: document"_s, [&] {
        return ask<AIDocument>(documents(), std::move(prompt), std::move(pictures), documentTokens, asking);
    });
    Judgement judged = judgement(answer.purpose, answer.title, answer.date, answer.amount, facts, content);
    judged.category = category(answer.kind);
    co_return judged;
}

} // namespace pellam::ModelJudge
