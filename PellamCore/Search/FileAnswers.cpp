// Questions answered from the user's files: the related files read, their passages shown to the model, and its
// answer checked.
#include "Files/FileInspector.h"
#include "LanguageModel/AppleIntelligence.h"
#include "Reading/ContentReader.h"
#include "Search/FileQuestions.h"
#include "Search/SearchIndex.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace pellam::FileQuestions {
namespace {

constexpr int relatedFiles = 5;
// Counted in graphemes for each file, so five related files put at most 4500 characters of their
// text before the model.
constexpr qsizetype passageLength = 900;
constexpr int answerTokens = 160;

// Built once and shared. The names "answer" and "files" are the keys that answer() and cited()
// read back, and the refusal sentence must keep the words that checked() looks for.
const GenerationSchema &answerSchema()
{
    static const GenerationSchema schema{
        u"AIAnswer"_s,
        {{u"answer"_s,
          u"The answer, in one or two short sentences, or exactly: Not in these files."_s,
          GenerationSchema::Property::Type::text,
          {},
          {}},
         {u"files"_s,
          u"The numbers of the files the answer comes from, like [2]."_s,
          GenerationSchema::Property::Type::integerList,
          {},
          {}}}};
    return schema;
}

// Numbers the files from 1, in list order; cited() takes the 1 off again, so both must see the
// same unchanged list.
QString prompt(const QString &question, const QList<Source> &sources)
{
    QString text = u"Question: "_s + question + u"\n\nFiles:\n"_s;
    for (qsizetype index = 0; index < sources.size(); ++index) {
        text += u'[' + QString::number(index + 1) + u"] "_s + sources[index].url.fileName() + u"\n\"\"\"\n"_s +
                passage(sources[index].text, question, passageLength) + u"\n\"\"\"\n"_s;
    }
    return text;
}

// The sources the model's numbers name, in its order; numbers outside the list are ignored.
QList<Source> cited(const QJsonObject &reply, const QList<Source> &sources)
{
    QList<Source> named;
    for (const QJsonValue &number : reply.value(u"files"_s).toArray()) {
        const double value = number.toDouble();
        // A value that is no number reads as 0 and fails the first test, and 2.5 fails the last.
        // The range is tested before the conversion to an integer, so a huge number never reaches
        // it.
        if (value >= 1 && value <= double(sources.size()) && value == double(qint64(value)))
            named.append(sources[qsizetype(value) - 1]);
    }
    return named;
}

} // namespace

// Absent when the model is not ready, there are no sources or no reply came; an Answer with empty
// text means that the model did reply, but with nothing that passed checked(). ask() relies on
// that difference.
QCoro::Task<std::optional<Answer>> answer(QString question, QList<Source> sources, Streamed::Limits limits)
{
    if (AppleIntelligence::status() != AppleIntelligence::Status::ready || sources.isEmpty())
        co_return std::nullopt;
    const LanguageModelSession session(
        u"You answer questions about the user's own files, using only the text given from them. Answer in one or two "
        "short sentences. Copy amounts, dates and names exactly as they are written. Say which numbered files the "
        "answer comes from. If the files don't contain the answer, the answer is exactly: Not in these files. Never "
        "guess."_s);
    const std::optional<QJsonObject> reply =
        co_await Streamed::answer(session, prompt(question, sources), answerSchema(), answerTokens, limits);
    if (!reply)
        co_return std::nullopt;
    co_return checked(reply->value(u"answer"_s).toString().trimmed(), cited(*reply, sources), sources);
}

// Finds the related files, reads each in turn and puts the question to them. The search object is
// held by reference across the awaits, so the caller must keep it alive until the task ends.
QCoro::Task<Answer> ask(QString question, SearchItemList items, MeaningSearch &meaning, Streamed::Limits limits)
{
    const QList<SearchHit> hits = meaning.related(items, question, QDateTime::currentDateTime(), relatedFiles);
    QList<Source> sources;
    for (const SearchHit &hit : hits) {
        const FileContent content = co_await ContentReader::read(FileInspector::facts(hit.item.id), {});
        // A file whose reading gives no text is still represented, by the summary and text its
        // search item carries.
        const QString text = content.text.isEmpty() ? hit.item.summary + u'\n' + hit.item.text : content.text;
        sources.append({hit.item.id, text});
    }
    // An Answer with empty text is returned here as it is; just the absent one goes on to the
    // plain list of related files below.
    if (std::optional<Answer> answered = co_await answer(question, sources, limits))
        co_return *answered;
    Answer none;
    for (const Source &source : sources)
        none.sources.append(source.url);
    co_return none;
}

QCoro::Task<Answer> ask(QString question, QList<FileUrl> folders, Streamed::Limits limits)
{
    QList<SearchItem> items;
    for (const SearchIndex::Listed &listed : SearchIndex::files(folders))
        items.append(co_await SearchIndex::read(listed.url, listed.root, true));
    // Lives in this coroutine's frame, and the inner task is awaited here, so the reference handed
    // to it stays good throughout.
    MeaningSearch meaning;
    co_return co_await ask(std::move(question), std::move(items), meaning, limits);
}

} // namespace pellam::FileQuestions
