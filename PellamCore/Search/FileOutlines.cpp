// A recording's outline: its chapters by time, titled by the model when it names every part.
#include "Foundation/UnicodeText.h"
#include "LanguageModel/AppleIntelligence.h"
#include "Search/FileQuestions.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace pellam::FileQuestions {
namespace {

// Counted in graphemes. chapters() makes at most 8 parts, so the prompt holds no more than 4000
// characters of speech.
constexpr qsizetype shownPerPart = 500;
constexpr int outlineTokens = 200;

// The names "title" and "parts" are the keys outline() reads from the reply; change them in both
// places together.
const GenerationSchema &outlineSchema()
{
    static const GenerationSchema schema{u"AIOutline"_s,
                                         {{u"title"_s,
                                           u"A title for the whole recording, 2 to 6 words."_s,
                                           GenerationSchema::Property::Type::text,
                                           {},
                                           {}},
                                          {u"parts"_s,
                                           u"One title for each part, in order, 2 to 6 words each."_s,
                                           GenerationSchema::Property::Type::textList,
                                           {},
                                           {}}}};
    return schema;
}

// States the number of parts up front, because outline() uses the part titles only when exactly
// that many come back.
QString outlinePrompt(const QList<RecordingOutline::Chapter> &chapters)
{
    const qsizetype count = chapters.size();
    QString text =
        u"The recording has "_s + QString::number(count) + u" part"_s + (count == 1 ? u""_s : u"s"_s) + u".\n"_s;
    for (qsizetype index = 0; index < count; ++index) {
        text += u"Part "_s + QString::number(index + 1) + u":\n\"\"\"\n"_s +
                leadingGraphemes(chapters[index].text, shownPerPart) + u"\n\"\"\"\n"_s;
    }
    return text + u"Give a title for the whole recording, and one title for each part, in order."_s;
}

} // namespace

QCoro::Task<RecordingOutline> outline(QList<SpokenPiece> pieces, double duration, Streamed::Limits limits)
{
    // The chapters are complete before the model is asked, titled with their opening words, so
    // each early return below still gives a usable outline.
    RecordingOutline made{std::nullopt, chapters(pieces, duration)};
    if (AppleIntelligence::status() != AppleIntelligence::Status::ready)
        co_return made;
    const LanguageModelSession session(u"You name the parts of a recording from what is said in each. Titles are 2 "
                                       "to 6 words, plain, never invented."_s);
    const std::optional<QJsonObject> reply =
        co_await Streamed::answer(session, outlinePrompt(made.chapters), outlineSchema(), outlineTokens, limits);
    if (!reply)
        co_return made;
    const QString title = reply->value(u"title"_s).toString().trimmed();
    // A missing or blank title leaves the recording's title absent rather than empty.
    if (!title.isEmpty()) {
        made.title = title;
        // A lone chapter covers the whole recording, so it takes the same title; a single part
        // title in the reply still replaces it below.
        if (made.chapters.size() == 1)
            made.chapters.first().title = title;
    }
    const QJsonArray parts = reply->value(u"parts"_s).toArray();
    // Titles are matched to chapters by position alone. With three titles for four chapters nobody
    // could tell which is missing, so none is used.
    if (parts.size() == made.chapters.size()) {
        for (qsizetype index = 0; index < parts.size(); ++index) {
            // A blank entry leaves that chapter its opening words.
            if (const QString part = parts[index].toString().trimmed(); !part.isEmpty())
                made.chapters[index].title = part;
        }
    }
    co_return made;
}

} // namespace pellam::FileQuestions
