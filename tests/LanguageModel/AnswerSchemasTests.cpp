// Typed answers: field order, guide texts, closed choices; and the judgement's stored form.
#include "LanguageModel/AnswerSchemas.h"
#include "LanguageModel/Judgement.h"
#include "LanguageModel/LanguageModelError.h"
#include "Platform/PropertyList.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

// Keeps the schema's own order, so comparing the result checks the order as well as the names.
QStringList fieldNames(const GenerationSchema &schema)
{
    QStringList names;
    for (const GenerationSchema::Property &property : schema.properties)
        names.append(property.name);
    return names;
}

// A full answer in which only `kind` varies. It is passed on unchecked, so a test can put in a
// choice that should be refused.
QJsonObject document(const QString &kind)
{
    return {{u"purpose"_s, u"Pays the rent"_s},
            {u"kind"_s, kind},
            {u"title"_s, u""_s},
            {u"date"_s, u""_s},
            {u"amount"_s, u""_s}};
}

// The description of the schema failure reading `content` gives; empty when it reads.
template <typename T> QString failure(const QJsonObject &content)
{
    // check() runs before from(), and a LanguageModelError from either is caught here. Another
    // type of exception passes through and fails the calling test.
    try {
        (void)T::from(T::generationSchema().check(content));
        return {};
    } catch (const LanguageModelError &error) {
        EXPECT_EQ(error.kind(), LanguageModelError::Kind::contentParsing);
        return error.description();
    }
}

} // namespace

TEST(AnswerSchemas, RecordsListTheirFieldsInSchemaOrder)
{
    EXPECT_EQ(fieldNames(AIWrittenPicture::generationSchema()),
              (QStringList{u"summary"_s, u"whatItIs"_s, u"whichOne"_s, u"title"_s, u"kind"_s, u"theme"_s}));
    EXPECT_EQ(fieldNames(AIDocument::generationSchema()),
              (QStringList{u"purpose"_s, u"kind"_s, u"title"_s, u"date"_s, u"amount"_s}));
    EXPECT_EQ(fieldNames(AIVerdict::generationSchema()), (QStringList{u"purpose"_s, u"kind"_s}));
    EXPECT_EQ(AIPictureDetail::generationSchema().properties.first().description,
              u"Exactly what it is, in 1 to 4 words: the sport for a ball, the kind of bird, flower or animal, the "
              u"dish."_s);
    EXPECT_EQ(AIVideo::generationSchema().properties.at(2).choices.size(), 9);
    EXPECT_EQ(AITheme::allCases().back().rawValue(), u"none"_s);
}

TEST(AnswerSchemas, TheServerSeesTheFieldsInOrderWithTheirChoices)
{
    const QByteArray schema = AIDocument::generationSchema().jsonSchema();
    // Searched as raw text because QJsonObject sorts its keys, so parsing first would lose the
    // order. The `":{` after each name keeps the search from matching the same name in the
    // "required" list.
    const QList<qsizetype> places{schema.indexOf("\"purpose\":{"), schema.indexOf("\"kind\":{"),
                                  schema.indexOf("\"title\":{"), schema.indexOf("\"date\":{"),
                                  schema.indexOf("\"amount\":{")};
    // indexOf() gives -1 for a name it can't find. A sorted list whose first place isn't negative
    // has no negative place at all, so this line and the next also prove that the five fields are
    // there.
    EXPECT_GE(places.first(), 0);
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
    const QJsonObject parsed = QJsonDocument::fromJson(schema).object();
    EXPECT_EQ(parsed.value(u"required"_s).toArray().size(), 5);
    // The default of true makes an absent key fail too: it has to be present and false.
    EXPECT_FALSE(parsed.value(u"additionalProperties"_s).toBool(true));
    const QJsonObject kind = parsed.value(u"properties"_s).toObject().value(u"kind"_s).toObject();
    EXPECT_EQ(kind.value(u"enum"_s).toArray().first().toString(), u"invoice"_s);
    EXPECT_EQ(kind.value(u"description"_s).toString(),
              u"The kind of file, by what it IS, not by words it merely mentions."_s);
}

TEST(AnswerSchemas, ChoicesAdmitOnlyTheirNames)
{
    // Names must match exactly, case included: "Invoice" is refused although "invoice" is a
    // choice.
    EXPECT_EQ(failure<AIDocument>(document(u"otherDocument"_s)), QString());
    EXPECT_EQ(failure<AIDocument>(document(u"other"_s)), u"Unexpected value \"other\" for AIKind"_s);
    EXPECT_EQ(failure<AIDocument>(document(u"Invoice"_s)), u"Unexpected value \"Invoice\" for AIKind"_s);
    // "other" is refused for a document but is a proper kind for a video, as each choice type has
    // names of its own.
    const QJsonObject video{
        {u"summary"_s, u""_s}, {u"title"_s, u""_s}, {u"kind"_s, u"other"_s}, {u"theme"_s, u"none"_s}};
    EXPECT_EQ(failure<AIVideo>(video), QString());
    EXPECT_EQ(AIVideo::from(video).theme, AITheme::none);
    // An empty text is allowed, but leaving the field out is not.
    QJsonObject missing = document(u"invoice"_s);
    missing.remove(u"title"_s);
    EXPECT_FALSE(failure<AIDocument>(missing).isEmpty());
    QJsonObject wrongType = document(u"invoice"_s);
    // A number isn't turned into text, so 12 fails where "12" would be of the right type.
    wrongType.insert(u"amount"_s, 12);
    EXPECT_FALSE(failure<AIDocument>(wrongType).isEmpty());
}

TEST(AnswerSchemas, EmptyTextsReadAndContentRoundTrips)
{
    const AIDocument read = AIDocument::from(document(u"receipt"_s));
    EXPECT_TRUE(read.title.isEmpty());
    EXPECT_EQ(read.kind, AIKind::receipt);
    // The record goes back to content and is read again, so a field dropped or renamed in either
    // direction breaks the equality.
    EXPECT_EQ(AIDocument::from(read.generatedContent()), read);
    const AIWrittenPicture picture{u"A card"_s,    u"business card"_s,     u"Acme"_s,
                                   u"Acme card"_s, AIPictureKind::graphic, AITheme::work};
    EXPECT_EQ(AIWrittenPicture::from(picture.generatedContent()), picture);
}

TEST(AnswerSchemas, KindsMapFromCategories)
{
    EXPECT_EQ(AIKind(FileCategory::studyMaterial), AIKind::studyMaterial);
    EXPECT_EQ(AIKind(FileCategory::invoice), AIKind::invoice);
    // Three categories land on one choice, so the way back can't tell them apart: otherDocument
    // maps to FileCategory::document.
    for (const FileCategory other : {FileCategory::document, FileCategory::screenshot, FileCategory::other})
        EXPECT_EQ(AIKind(other), AIKind::otherDocument) << other.rawValue().toStdString();
}

TEST(JudgementRecord, StoresOnlyWhatIsThere)
{
    Judgement summaryOnly;
    summaryOnly.summary = u"A receipt"_s;
    const QVariantMap saved = summaryOnly.saved();
    // `saw` is written even when false, while unset optional fields leave no key. QVariantMap
    // sorts its keys, so the order here is alphabetical, whatever the order of insertion.
    EXPECT_EQ(saved.keys(), (QStringList{u"saw"_s, u"summary"_s}));
    EXPECT_EQ(saved.value(u"saw"_s), QVariant(false));
    EXPECT_EQ(Judgement::fromSaved(saved), summaryOnly);

    // `saw` is required, and a category that can't be read spoils the whole record instead of
    // being left out.
    QVariantMap noSaw = saved;
    noSaw.remove(u"saw"_s);
    EXPECT_FALSE(Judgement::fromSaved(noSaw));
    QVariantMap badKind = saved;
    badKind.insert(u"category"_s, u"notAKind"_s);
    EXPECT_FALSE(Judgement::fromSaved(badKind));
    QVariantMap heard = saved;
    heard.insert(u"heard"_s, true);
    // An unknown key is passed over, so it doesn't stop the rest from being read.
    heard.insert(u"stranger"_s, 3);
    EXPECT_EQ(Judgement::fromSaved(heard)->heard, true);
    EXPECT_FALSE(Judgement::fromSaved(heard)->title);
}

TEST(JudgementRecord, KeepsEveryFieldThroughABinaryPropertyList)
{
    // The values are given by position, so a change in the order of Judgement's fields has to be
    // followed here. The 123 ms in the date show whether fractions of a second survive.
    Judgement full{FileCategory::invoice,
                   u"Acme invoice"_s,
                   QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC),
                   u"€12.50"_s,
                   u"An invoice"_s,
                   Theme::work,
                   VideoKind::tutorial,
                   true,
                   std::nullopt,
                   u"invoice"_s,
                   u"Acme"_s};
    // Goes through real bytes, not straight from saved() to fromSaved(), so a value whose type the
    // encoded form can't carry would show up.
    const std::optional<QByteArray> bytes = plist::encode(full.saved());
    ASSERT_TRUE(bytes);
    const std::optional<QVariant> tree = plist::decode(*bytes);
    ASSERT_TRUE(tree);
    const std::optional<Judgement> read = Judgement::fromSaved(*tree);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->date->toMSecsSinceEpoch(), full.date->toMSecsSinceEpoch());
    EXPECT_EQ(*read, full);
    // The unset field must leave no key, so that "not known" stays different from false.
    EXPECT_FALSE(tree->toMap().contains(u"heard"_s));
}
