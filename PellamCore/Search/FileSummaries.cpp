// Three points about a file from the model, each held to the figures of the file.
#include "Foundation/UnicodeText.h"
#include "LanguageModel/AppleIntelligence.h"
#include "Search/FileQuestions.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace pellam::FileQuestions {
namespace {

// Asks the model for short points about one file and lets through only those whose figures the
// file itself holds. summary() gathers the allowed figures from the text and name, then sends the
// same prompt under one instruction after the other. passing() sifts each reply, and the first one
// with a surviving point ends the search. The calls share nothing but the constant schema.
constexpr qsizetype shortestText = 41;
constexpr qsizetype promptLength = 2400;
constexpr int summaryTokens = 200;
constexpr qsizetype mostPoints = 3;

const GenerationSchema &summarySchema()
{
    static const GenerationSchema schema{u"AISummary"_s,
                                         {{u"points"_s,
                                           u"Three short points about what the file says, each under 20 words."_s,
                                           GenerationSchema::Property::Type::textList,
                                           {},
                                           {},
                                           3}}};
    return schema;
}

// The points that came back, trimmed, without empty ones and those with a figure the file does not hold.
QStringList passing(const std::optional<QJsonObject> &reply, const QSet<QString> &allowed)
{
    QStringList points;
    // No reply, or one without a "points" array, becomes an empty list, which summary() takes as a
    // reason to ask again.
    const QJsonArray given = reply ? reply->value(u"points"_s).toArray() : QJsonArray();
    for (const QJsonValue &value : given) {
        const QString point = value.toString().trimmed();
        const QStringList said = figures(point);
        // A point without figures passes, since all_of() holds for an empty list; the second
        // instruction counts on this. With 450 in the file, a point naming 475 is dropped.
        if (!point.isEmpty() &&
            std::ranges::all_of(said, [&](const QString &figure) { return allowed.contains(figure); }))
            points.append(point);
    }
    return points;
}

} // namespace

QCoro::Task<std::optional<QStringList>> summary(QString text, QString name, QString language, Streamed::Limits limits)
{
    if (AppleIntelligence::status() != AppleIntelligence::Status::ready || graphemeCount(text) < shortestText)
        co_return std::nullopt;
    const QString opening = u"You sum up one of the user's files in three short points, using only its text. Write "
                            "the points in "_s +
                            language;
    // Only the first 2400 characters go to the model. They are cut by grapheme, so no character is
    // split at the end.
    const QString prompt = u"File: "_s + name + u"\n\"\"\"\n"_s + leadingGraphemes(text, promptLength) + u"\n\"\"\""_s;
    // Taken from the whole text, not just the part sent, and from the name, which the prompt shows
    // as well.
    const QStringList allowedList = figures(text + u' ' + name);
    const QSet<QString> allowed(allowedList.cbegin(), allowedList.cend());
    const QStringList instructions{
        opening + u", even when the file is in another language. Keep names and amounts exactly as they are. No "
                  "opinions."_s,
        opening + u". Use no numbers at all: say what the file is and what it's about in words. No opinions."_s,
    };
    // The second, number-free instruction is sent only when nothing from the first passed, so a
    // call makes at most two requests.
    for (const QString &asked : instructions) {
        const std::optional<QJsonObject> reply =
            co_await Streamed::answer(LanguageModelSession(asked), prompt, summarySchema(), summaryTokens, limits);
        // The cut to three comes after the figure check: of five points with two rejected, the
        // other three are all shown.
        if (const QStringList points = passing(reply, allowed); !points.isEmpty())
            co_return points.mid(0, mostPoints);
    }
    co_return std::nullopt;
}

} // namespace pellam::FileQuestions
