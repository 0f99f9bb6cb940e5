// The seven answer records and four choice types: names, field order and guide texts as the model sees them.
#include "LanguageModel/AnswerSchemas.h"

#include "LanguageModel/LanguageModelError.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

using Property = GenerationSchema::Property;

// Gives the raw names in the order of allCases(). The list goes out as the schema's enum and is
// also what GenerationSchema::check() compares an answer with, so renaming a case changes both
// together.
template <typename Choice> QStringList names()
{
    QStringList names;
    for (const Choice choice : Choice::allCases())
        names.append(choice.rawValue());
    return names;
}

// The type's name travels with the field because check() puts it in its refusal, such as:
// Unexpected value "memo" for AIKind.
template <typename Choice> Property choiceField(const QString &name, const QString &guide)
{
    return GenerationSchema::choice(name, guide, QString::fromLatin1(Choice::typeName()), names<Choice>());
}

// The braces fill Property by position. The two empty ones are the choice type and the list of
// choices, which plain text has no use for.
Property textField(const QString &name, const QString &guide)
{
    return {name, guide, Property::Type::text, {}, {}};
}

// A missing key reads as undefined, which is not a string, so it throws just like a number or null
// would. Empty text passes: it is how a record says that no date or amount was printed.
QString text(const QJsonObject &content, const QString &key)
{
    const QJsonValue value = content.value(key);
    if (!value.isString())
        throw LanguageModelError(LanguageModelError::Kind::contentParsing, u"Expected text for %1"_s.arg(key));
    return value.toString();
}

// Reads through text() first, so a missing field is reported by its key, while an unknown word is
// reported by the choice type. The match goes by raw name, the same form generatedContent()
// writes.
template <typename Choice> Choice choice(const QJsonObject &content, const QString &key)
{
    const QString name = text(content, key);
    if (const std::optional<Choice> known = Choice::fromRawValue(name))
        return *known;
    throw LanguageModelError(LanguageModelError::Kind::contentParsing,
                             u"Unexpected value \"%1\" for %2"_s.arg(name, QString::fromLatin1(Choice::typeName())));
}

// AIDocument and AIVerdict share this guide, so a new wording changes both questions. These
// strings are set up with the file's other globals, while the schemas are built on first call;
// don't ask for a schema from another file's static initializer.
const QString purposeGuide = u"In one short sentence, what is this file for? What does it do for its owner?"_s;
const QString kindGuide = u"The kind of file, by what it IS, not by words it merely mentions."_s;
const QString summaryGuide = u"One short sentence saying what the picture shows."_s;
const QString pictureTitleGuide = u"What the picture shows, in 2 to 6 natural words, naming the exact thing."_s;
// Shared by AIPicture and AIWrittenPicture. The words photo and graphic must stay spelled as in
// AIPictureKind::rawName(), since the answer is matched against those names.
const QString pictureKindGuide = u"photo for anything photographed, graphic for a drawing, logo or design; the others "
                                 u"only when the picture is that document."_s;
// Names all twelve themes of AITheme. Their order here differs from the enum's, which does no harm
// because answers are matched by name. AIVideo has a shorter guide of its own, so a new theme has
// to be added there too.
const QString pictureThemeGuide =
    u"The subject: food (dishes, drinks), travel (places, landmarks, cities), nature (plants, flowers, landscapes, "
    u"weather), animals (any animal or bird), style (clothes), spaces (rooms, furniture), sport (balls, sports gear, "
    u"games, exercise), music (instruments, records, art), work (computers, desks), text (pages, notes), people (a "
    u"person is the subject), none."_s;

} // namespace

// Converts by raw name, not by number: a category whose raw value is "invoice" becomes invoice,
// and one whose name is not in AIKind becomes otherDocument. Renaming a kind on one side only
// would therefore send it to otherDocument without an error.
AIKind::AIKind(FileCategory category) : AIKind(fromRawValue(category.rawValue()).value_or(otherDocument)) {}

// The case's number is the index into the array, so the names must stand in the order of
// AIKindCases: bankStatement is 2 and finds the third name. A case added to the enum needs its
// name at the same place.
const char *AIKind::rawName(Value value)
{
    static constexpr const char *names[] = {"invoice",    "receipt", "bankStatement", "taxDocument",   "contract",
                                            "idDocument", "ticket",  "resume",        "studyMaterial", "otherDocument"};
    return names[value];
}

// Numbered apart from AIKind even where the names agree: ticket is 4 here and 6 there. Convert
// between the two by name, never by number.
const char *AIPictureKind::rawName(Value value)
{
    static constexpr const char *names[] = {"photo",  "graphic",    "invoice",      "receipt",
                                            "ticket", "idDocument", "otherDocument"};
    return names[value];
}

// "none" is a real name in the list, so a model that finds no theme must answer with that word;
// empty text would be refused.
const char *AITheme::rawName(Value value)
{
    static constexpr const char *names[] = {"people", "food",  "travel", "nature", "animals", "style",
                                            "spaces", "sport", "music",  "work",   "text",    "none"};
    return names[value];
}

// "music" is also a theme, but it is 4 here and 8 in AITheme, so the two numbers can't be
// exchanged.
const char *AIVideoKind::rawName(Value value)
{
    static constexpr const char *names[] = {"camera", "screenRecording", "meeting",  "social", "music",
                                            "film",   "tutorial",        "gameplay", "other"};
    return names[value];
}

// Built on the first call and kept until the process ends, so the reference stays good; C++ makes
// that first call safe between threads. jsonSchema() sends the fields in this order and marks each
// as required, which is why the guides for date and amount ask for empty text when there is
// nothing to give.
const GenerationSchema &AIDocument::generationSchema()
{
    static const GenerationSchema schema{
        u"AIDocument"_s,
        {textField(u"purpose"_s, purposeGuide), choiceField<AIKind>(u"kind"_s, kindGuide),
         textField(u"title"_s, u"What the file is, in 2 to 7 words: the kind of paper it is, with the company, person, "
                               u"product or place it names. No dates, amounts or file extensions."_s),
         textField(u"date"_s, u"The main date printed in the content, like the invoice, statement or signing date, as "
                              u"yyyy-MM-dd. Empty when no date is printed."_s),
         textField(u"amount"_s, u"For invoices and receipts only: the final total with its currency symbol, exactly as "
                                u"printed. Empty otherwise."_s)}};
    return schema;
}

// The values fill the struct by position, so they must follow its member order. Four of them are
// plain text, and swapping two would still compile. They are read from left to right, so the first
// bad field is the one named in the error.
AIDocument AIDocument::from(const QJsonObject &content)
{
    return {text(content, u"purpose"_s), choice<AIKind>(content, u"kind"_s), text(content, u"title"_s),
            text(content, u"date"_s), text(content, u"amount"_s)};
}

// Writes the kind by its raw name, so from() can read the object back to an equal record. The keys
// must match the schema's and those in from().
QJsonObject AIDocument::generatedContent() const
{
    return {{u"purpose"_s, purpose},
            {u"kind"_s, kind.rawValue()},
            {u"title"_s, title},
            {u"date"_s, date},
            {u"amount"_s, amount}};
}

// The first two fields of AIDocument, with the same guides. The purpose is asked before the kind
// in both.
const GenerationSchema &AIVerdict::generationSchema()
{
    static const GenerationSchema schema{
        u"AIVerdict"_s, {textField(u"purpose"_s, purposeGuide), choiceField<AIKind>(u"kind"_s, kindGuide)}};
    return schema;
}

AIVerdict AIVerdict::from(const QJsonObject &content)
{
    return {text(content, u"purpose"_s), choice<AIKind>(content, u"kind"_s)};
}

QJsonObject AIVerdict::generatedContent() const
{
    return {{u"purpose"_s, purpose}, {u"kind"_s, kind.rawValue()}};
}

// The summary comes first and the two choices last. Title, kind and theme use the same guides as
// AIWrittenPicture, so both records are asked for them in the same words.
const GenerationSchema &AIPicture::generationSchema()
{
    static const GenerationSchema schema{
        u"AIPicture"_s,
        {textField(u"summary"_s, summaryGuide), textField(u"title"_s, pictureTitleGuide),
         choiceField<AIPictureKind>(u"kind"_s, pictureKindGuide), choiceField<AITheme>(u"theme"_s, pictureThemeGuide)}};
    return schema;
}

AIPicture AIPicture::from(const QJsonObject &content)
{
    return {text(content, u"summary"_s), text(content, u"title"_s), choice<AIPictureKind>(content, u"kind"_s),
            choice<AITheme>(content, u"theme"_s)};
}

QJsonObject AIPicture::generatedContent() const
{
    return {{u"summary"_s, summary}, {u"title"_s, title}, {u"kind"_s, kind.rawValue()}, {u"theme"_s, theme.rawValue()}};
}

// Holds the fields of AIPicture, with whatItIs and whichOne put between summary and title.
// whichOne may come back empty, when the picture has no name written on it.
const GenerationSchema &AIWrittenPicture::generationSchema()
{
    static const GenerationSchema schema{
        u"AIWrittenPicture"_s,
        {textField(u"summary"_s, summaryGuide),
         textField(u"whatItIs"_s, u"What it is, in 1 to 3 words: a plain noun like business card, recipe, poster or "
                                  u"chat. Not the words written on it."_s),
         textField(u"whichOne"_s,
                   u"The name written on it that says which one: a shop, dish, song, event or person, or an article's "
                   u"headline. Copied as written, up to 6 words; empty if none. Not a credit, a site's or magazine's "
                   u"name, a number, a date or a price."_s),
         textField(u"title"_s, pictureTitleGuide), choiceField<AIPictureKind>(u"kind"_s, pictureKindGuide),
         choiceField<AITheme>(u"theme"_s, pictureThemeGuide)}};
    return schema;
}

// Four texts stand in a row here, so a swapped pair would compile and put words in the wrong
// member.
AIWrittenPicture AIWrittenPicture::from(const QJsonObject &content)
{
    return {text(content, u"summary"_s),
            text(content, u"whatItIs"_s),
            text(content, u"whichOne"_s),
            text(content, u"title"_s),
            choice<AIPictureKind>(content, u"kind"_s),
            choice<AITheme>(content, u"theme"_s)};
}

QJsonObject AIWrittenPicture::generatedContent() const
{
    return {{u"summary"_s, summary}, {u"whatItIs"_s, whatItIs},    {u"whichOne"_s, whichOne},
            {u"title"_s, title},     {u"kind"_s, kind.rawValue()}, {u"theme"_s, theme.rawValue()}};
}

// A single field that names the subject more closely than a theme can, such as the sport for a
// ball.
const GenerationSchema &AIPictureDetail::generationSchema()
{
    static const GenerationSchema schema{
        u"AIPictureDetail"_s,
        {textField(u"subject"_s, u"Exactly what it is, in 1 to 4 words: the sport for a ball, the kind of bird, "
                                 u"flower or animal, the dish."_s)}};
    return schema;
}

AIPictureDetail AIPictureDetail::from(const QJsonObject &content)
{
    return {text(content, u"subject"_s)};
}

QJsonObject AIPictureDetail::generatedContent() const
{
    return {{u"subject"_s, subject}};
}

// The title's guide lets the model answer "Unclear". That word arrives as ordinary title text, and
// from() passes it on unchanged.
const GenerationSchema &AIVideo::generationSchema()
{
    static const GenerationSchema schema{
        u"AIVideo"_s,
        {textField(u"summary"_s, u"One short sentence saying what the video is."_s),
         textField(u"title"_s, u"What the video is about, in 2 to 7 words: its topic from what is said, its place or "
                               u"subject from what is seen. Unclear if nothing tells you."_s),
         choiceField<AIVideoKind>(u"kind"_s, u"What sort of video it is."_s),
         choiceField<AITheme>(u"theme"_s, u"What it shows: food, travel (places, landmarks, cities), nature, animals, "
                                          u"style, spaces, sport, music, work, text, people, or none."_s)}};
    return schema;
}

AIVideo AIVideo::from(const QJsonObject &content)
{
    return {text(content, u"summary"_s), text(content, u"title"_s), choice<AIVideoKind>(content, u"kind"_s),
            choice<AITheme>(content, u"theme"_s)};
}

QJsonObject AIVideo::generatedContent() const
{
    return {{u"summary"_s, summary}, {u"title"_s, title}, {u"kind"_s, kind.rawValue()}, {u"theme"_s, theme.rawValue()}};
}

const GenerationSchema &AIRecording::generationSchema()
{
    static const GenerationSchema schema{u"AIRecording"_s,
                                         {textField(u"summary"_s, u"One short sentence saying what is talked about."_s),
                                          textField(u"title"_s, u"What is talked about, in 2 to 7 words."_s)}};
    return schema;
}

// Keys other than these two are ignored, and a missing one throws.
AIRecording AIRecording::from(const QJsonObject &content)
{
    return {text(content, u"summary"_s), text(content, u"title"_s)};
}

QJsonObject AIRecording::generatedContent() const
{
    return {{u"summary"_s, summary}, {u"title"_s, title}};
}

} // namespace pellam
