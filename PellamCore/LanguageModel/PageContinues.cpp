/*
 * Builds one yes-or-no question from the tail of one page and the head of the next, puts it to the
 * model and turns the reply into a bool. prompt() makes the text, ask() sends it through a session
 * of its own, and the schema of the local answer type limits the reply to the two words ask()
 * compares. Model errors pass through uncaught.
 */
#include "LanguageModel/PageContinues.h"

#include "Foundation/UnicodeText.h"
#include "LanguageModel/LanguageModelSession.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::PageContinues {
namespace {

constexpr qsizetype mostCharacters = 600;
constexpr int answerTokens = 10;

struct AIContinues
{
    QString answer;

    static const GenerationSchema &generationSchema()
    {
        static const GenerationSchema schema{
            u"AIContinues"_s,
            {GenerationSchema::choice(u"answer"_s, u"yes when the second page continues the same document"_s,
                                      u"AIYesNo"_s, {u"yes"_s, u"no"_s})}};
        return schema;
    }
    static AIContinues from(const QJsonObject &content) { return {content.value(u"answer"_s).toString()}; }
    QJsonObject generatedContent() const { return {{u"answer"_s, answer}}; }
};

// The last characters of a text, never half a surrogate pair.
QString ending(const QString &text)
{
    if (text.size() <= mostCharacters)
        return text;
    QString kept = text.last(mostCharacters);
    // The cut can fall between the two halves of a pair, leaving a lone low half in front;
    // dropping it leaves 599 units.
    if (kept.front().isLowSurrogate())
        kept.remove(0, 1);
    return kept;
}

} // namespace

QString prompt(const QString &end, const QString &start)
{
    // Both pages are trimmed before they are cut, so blank space at the page edge uses up none of
    // the 600 characters.
    return QStringList{u"Two pages follow each other in one scanned stack of papers."_s,
                       u"The end of the first page:"_s,
                       u"\"\"\""_s,
                       ending(end.trimmed()),
                       u"\"\"\""_s,
                       u"The start of the second page:"_s,
                       u"\"\"\""_s,
                       leadingGraphemes(start.trimmed(), mostCharacters),
                       u"\"\"\""_s,
                       u"Does the second page continue the same document as the first?"_s}
        .join(u'\n');
}

QCoro::Task<bool> ask(QString end, QString start)
{
    const LanguageModelSession session(
        u"You tell whether two scanned pages belong to one document. Answer yes or no."_s);
    const AIContinues answer = co_await session.respond<AIContinues>(
        prompt(end, start), GenerationOptions{.maximumResponseTokens = answerTokens});
    // Only an exact "yes" counts; a missing field, which from() reads as an empty string, gives
    // false.
    co_return answer.answer == "yes"_L1;
}

} // namespace pellam::PageContinues
