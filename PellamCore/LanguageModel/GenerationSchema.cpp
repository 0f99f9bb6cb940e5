// Schemas as JSON Schema for the server, and the check of an answer against its schema.
#include "LanguageModel/GenerationSchema.h"

#include "LanguageModel/LanguageModelError.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// Being noreturn, it lets checked() refuse and carry on without an else. The error kind is the one
// the records' from() throws.
[[noreturn]] void refuse(const QString &description)
{
    throw LanguageModelError(LanguageModelError::Kind::contentParsing, description);
}

QJsonObject propertySchema(const GenerationSchema::Property &property)
{
    QJsonObject schema{{u"description"_s, property.description}};
    switch (property.type) {
    case GenerationSchema::Property::Type::text:
        schema.insert(u"type"_s, u"string"_s);
        break;
    case GenerationSchema::Property::Type::textList:
        schema.insert(u"type"_s, u"array"_s);
        schema.insert(u"items"_s, QJsonObject{{u"type"_s, u"string"_s}});
        break;
    // A choice is sent as a string limited to the listed names, so the server sees the same words
    // that checked() accepts.
    case GenerationSchema::Property::Type::choice:
        schema.insert(u"type"_s, u"string"_s);
        schema.insert(u"enum"_s, QJsonArray::fromStringList(property.choices));
        break;
    case GenerationSchema::Property::Type::integerList:
        schema.insert(u"type"_s, u"array"_s);
        schema.insert(u"items"_s, QJsonObject{{u"type"_s, u"integer"_s}});
        break;
    }
    // A count above zero fixes the exact length: 3 gives minItems 3 and maxItems 3. Zero leaves
    // the length open.
    if (property.count > 0) {
        schema.insert(u"minItems"_s, property.count);
        schema.insert(u"maxItems"_s, property.count);
    }
    return schema;
}

// `text` as a JSON string literal.
QByteArray quoted(const QString &text)
{
    // QJsonDocument takes only an object or array at the top, so the text is wrapped in an array
    // to get Qt's escaping. Then the brackets are cut off: ["a"] becomes "a" with its quotes kept.
    return QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
}

QJsonValue checked(const GenerationSchema::Property &property, const QJsonValue &value)
{
    using Type = GenerationSchema::Property::Type;
    // Undefined means the key is absent. A JSON null is not undefined and fails the type tests
    // below instead.
    if (value.isUndefined())
        refuse(u"Missing value for %1"_s.arg(property.name));
    if (property.type == Type::textList || property.type == Type::integerList) {
        if (!value.isArray())
            refuse(u"Expected a list for %1"_s.arg(property.name));
        for (const QJsonValue &item : value.toArray()) {
            if (property.type == Type::textList && !item.isString())
                refuse(u"Expected text in %1"_s.arg(property.name));
            // JSON numbers are doubles, so whole ones are found by comparison: 2.0 equals its
            // integer 2 and passes, while 2.5 has no integer form, reads as 0 and is refused.
            if (property.type == Type::integerList && (!item.isDouble() || item.toDouble() != double(item.toInteger())))
                refuse(u"Expected whole numbers in %1"_s.arg(property.name));
        }
        return value;
    }
    if (!value.isString())
        refuse(u"Expected text for %1"_s.arg(property.name));
    // The comparison is exact, capitals included: "Invoice" does not pass for "invoice".
    if (property.type == Type::choice && !property.choices.contains(value.toString()))
        refuse(u"Unexpected value \"%1\" for %2"_s.arg(value.toString(), property.choiceType));
    return value;
}

} // namespace

GenerationSchema::Property GenerationSchema::choice(QString name, QString description, QString choiceType,
                                                    QStringList choices)
{
    return {std::move(name), std::move(description), Property::Type::choice, std::move(choiceType), std::move(choices)};
}

// The outer object is joined by hand because QJsonObject sorts its keys. Through it, AIVerdict's
// purpose and kind would go out as kind, then purpose; here they keep the order of `properties`.
QByteArray GenerationSchema::jsonSchema() const
{
    QByteArray fields;
    QJsonArray order;
    for (const Property &property : properties) {
        if (!fields.isEmpty())
            fields += ',';
        fields += quoted(property.name);
        fields += ':' + QJsonDocument(propertySchema(property)).toJson(QJsonDocument::Compact);
        order.append(property.name);
    }
    return "{\"type\":\"object\",\"title\":" + quoted(type) + ",\"properties\":{" + fields +
           "},\"required\":" + QJsonDocument(order).toJson(QJsonDocument::Compact) + ",\"additionalProperties\":false}";
}

QByteArray GenerationSchema::responseFormat() const
{
    return "{\"type\":\"json_schema\",\"json_schema\":{\"name\":" + quoted(type) +
           ",\"strict\":true,\"schema\":" + jsonSchema() + "}}";
}

// Builds a new object from the schema's properties alone, so extra keys in the answer are dropped.
// The first bad field throws, and no partial answer is returned.
QJsonObject GenerationSchema::check(const QJsonObject &content) const
{
    QJsonObject answer;
    for (const Property &property : properties)
        answer.insert(property.name, checked(property, content.value(property.name)));
    return answer;
}

} // namespace pellam
