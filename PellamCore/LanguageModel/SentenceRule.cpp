// A sentence read into a rule by the language model, and photo occasions named by it.
#include "LanguageModel/SentenceRule.h"

#include "Foundation/FolderPath.h"
#include "Foundation/SafeNames.h"
#include "Foundation/UnicodeText.h"
#include "LanguageModel/LanguageModelSession.h"
#include "Records/RuleWords.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace pellam::SentenceRule {
namespace {

using Property = GenerationSchema::Property;

// A value that isn't an array gives an empty list, and an item that isn't a string becomes an
// empty string, so an odd answer doesn't fail here.
QStringList texts(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list.append(item.toString());
    return list;
}

// The model's reading of a sentence; its action is one of the three case names of Rule::Action.
struct AIRule
{
    QStringList kinds;
    QStringList words;
    QStringList extensions;
    QStringList places;
    QString action;
    QString folder;

    // The property names here, in `from` and in `generatedContent` must stay the same. A name
    // changed in only one of them would leave its field empty after reading, without any error.
    // The schema is built once and shared.
    static const GenerationSchema &generationSchema()
    {
        static const GenerationSchema schema{
            u"AIRule"_s,
            {
                {u"kinds"_s,
                 u"Kinds of file the rule is about, using only these words: receipt, invoice, statement, tax, "
                 u"contract, "
                 "passport, ticket, resume, notes, spreadsheet, presentation, screenshot, photo, book, installer, "
                 "archive, audio, video, code, document. Empty for any kind."_s,
                 Property::Type::textList,
                 {},
                 {}},
                {u"words"_s,
                 u"Names, companies or words that must appear in the file, like 'Uber'. Empty if none."_s,
                 Property::Type::textList,
                 {},
                 {}},
                {u"extensions"_s,
                 u"File extensions without the dot, like 'pdf'. Empty if none."_s,
                 Property::Type::textList,
                 {},
                 {}},
                {u"places"_s,
                 u"Desktop, Downloads or Documents, only when the sentence names that folder. Usually empty."_s,
                 Property::Type::textList,
                 {},
                 {}},
                GenerationSchema::choice(u"action"_s,
                                         u"What to do with those files: move them somewhere, leave them alone entirely "
                                         "(not renamed, not moved), or keep their names (don't rename)."_s,
                                         u"AIRuleAction"_s, {u"move"_s, u"leaveAlone"_s, u"keepName"_s}),
                {u"folder"_s,
                 u"For move: the folder to put them in, like 'Finance/Rides'. Empty otherwise."_s,
                 Property::Type::text,
                 {},
                 {}},
            }};
        return schema;
    }
    static AIRule from(const QJsonObject &content)
    {
        // The values are matched to the members by position, so this order has to follow the order
        // of the declarations above. A missing key gives an empty list or string.
        return {texts(content.value(u"kinds"_s)),      texts(content.value(u"words"_s)),
                texts(content.value(u"extensions"_s)), texts(content.value(u"places"_s)),
                content.value(u"action"_s).toString(), content.value(u"folder"_s).toString()};
    }
    // The reverse of `from`: passing its result back to `from` gives an equal answer.
    QJsonObject generatedContent() const
    {
        return {{u"kinds"_s, QJsonArray::fromStringList(kinds)},
                {u"words"_s, QJsonArray::fromStringList(words)},
                {u"extensions"_s, QJsonArray::fromStringList(extensions)},
                {u"places"_s, QJsonArray::fromStringList(places)},
                {u"action"_s, action},
                {u"folder"_s, folder}};
    }
};

struct AIOccasionName
{
    QString name;

    static const GenerationSchema &generationSchema()
    {
        static const GenerationSchema schema{u"AIOccasionName"_s,
                                             {{u"name"_s, u"The name, 2 to 5 words."_s, Property::Type::text, {}, {}}}};
        return schema;
    }
    // An answer without a name gives an empty string, which `occasionName` hands on as it is.
    static AIOccasionName from(const QJsonObject &content) { return {content.value(u"name"_s).toString()}; }
    QJsonObject generatedContent() const { return {{u"name"_s, name}}; }
};

constexpr int ruleTokens = 120;
constexpr int occasionTokens = 40;
constexpr qsizetype mostOccasionWords = 600;

// The texts the sentence itself holds, in order, compared without regard to case.
QStringList said(const QStringList &candidates, const QString &sentence)
{
    QStringList kept;
    for (const QString &candidate : candidates) {
        // The empty string is ruled out by hand because `contains` finds it in every sentence. The
        // match may lie inside a longer word, so "receipt" is kept for a sentence with "Receipts".
        if (!candidate.isEmpty() && sentence.contains(candidate, Qt::CaseInsensitive))
            kept.append(candidate);
    }
    return kept;
}

} // namespace

// Asks the model for an `AIRule` and then narrows it by the sentence. For "Move Uber rides to
// Finance/Rides", the word "Uber" is kept, while a "Lyft" that the model added is dropped by
// `said`, because the sentence doesn't hold it.
QCoro::Task<std::optional<Rule>> rule(QString sentence)
{
    const LanguageModelSession session(
        u"You turn one sentence about organising files on a computer into a rule. Use only what the sentence says."_s);
    const AIRule answer =
        co_await session.respond<AIRule>(sentence, GenerationOptions{.maximumResponseTokens = ruleTokens});

    QSet<FileCategory> kinds;
    // One word can stand for several categories, so the sets are united. A word the table doesn't
    // know adds nothing.
    for (const QString &kind : answer.kinds)
        kinds.unite(RuleReader::kindWords().value(kind.toLower()));
    QStringList extensions;
    // Brought to lower case and freed of dots before `said` looks for it, so an answer of ".PDF"
    // is still found in a sentence that speaks of "pdf files".
    for (const QString &extension : answer.extensions)
        extensions.append(SafeNames::trimmed(extension.toLower(), u"."));
    // An action that can't be read becomes the one that neither moves nor renames a file.
    const auto action = Rule::Action::fromRawValue(answer.action).value_or(Rule::Action::leaveAlone);
    // The folder comes from the model: each part is cleaned on its own, so no ".." or "/" can lead a move elsewhere.
    const QString folder = action == Rule::Action::move ? FolderPath::parts(answer.folder).join(u'/') : QString();

    Rule rule(sentence, kinds, said(answer.words, sentence), said(extensions, sentence), said(answer.places, sentence),
              action, folder);
    // Tested on the finished rule, after `said` has dropped what the sentence doesn't hold. A rule
    // without any condition left would no longer say which files it is about, so there is none.
    if (rule.kinds.isEmpty() && rule.words.isEmpty() && rule.extensions.isEmpty() && rule.places.isEmpty())
        co_return std::nullopt;
    // Cleaning can leave nothing of the folder the model gave, and a move then has no destination.
    if (action == Rule::Action::move && folder.isEmpty())
        co_return std::nullopt;
    co_return rule;
}

// Joins the occasion, the things seen, the written words and the request into one text. The
// written words stand between lines of quotes, which set them apart from the instructions around
// them.
QString occasionPrompt(const QString &kind, const QStringList &shown, const QString &words)
{
    QStringList lines = {"The occasion: "_L1 + kind + u'.',
                         "Things seen in the photos: "_L1 + shown.join(", "_L1) + u'.'};
    // Says outright that there are no words instead of showing an empty quotation; the request
    // below allows a person's name only if it is written in the photos.
    if (words.isEmpty())
        lines.append(u"No words are written in the photos."_s);
    else
        lines << u"Words written in the photos:"_s << u"\"\"\""_s << leadingGraphemes(words, mostOccasionWords)
              << u"\"\"\""_s;
    lines.append(u"Give it a name of 2 to 5 words, like \"Maya's birthday\" or \"Sam and Alex's wedding\". Use a "
                 "person's name only if it is written in the photos. No dates."_s);
    return lines.join(u'\n');
}

// The parameters are taken by value, so they live in the coroutine while it waits for the model,
// even if the caller's own strings are gone by then.
QCoro::Task<QString> occasionName(QString kind, QStringList shown, QString words)
{
    const LanguageModelSession session(
        u"You name an occasion found in someone's photos, warmly and briefly. Use only what you're told."_s);
    const AIOccasionName answer = co_await session.respond<AIOccasionName>(
        occasionPrompt(kind, shown, words), GenerationOptions{.maximumResponseTokens = occasionTokens});
    co_return answer.name;
}

} // namespace pellam::SentenceRule
