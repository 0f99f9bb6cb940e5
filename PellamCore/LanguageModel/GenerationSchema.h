// A typed answer's schema: named fields in a fixed order, each with the guide text the model sees.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace pellam {

// A plain value. The server is asked to answer with JSON that fits jsonSchema(); check() then holds the answer to
// the schema itself, so no server that ignores it can slip a wrong value through. Pure; any thread.
struct GenerationSchema
{
    struct Property
    {
        enum class Type { text, textList, choice, integerList };

        QString name;
        QString description; // the guide text, verbatim
        Type type = Type::text;
        QString choiceType;  // for a choice: the choice type's name ("AIKind")
        QStringList choices; // for a choice: the only texts allowed, in order
        int count = 0;       // for a list: exactly this many elements; 0 for any number

        friend bool operator==(const Property &, const Property &) = default;
    };

    QString type; // the record's name ("AIDocument")
    QList<Property> properties;

    // A choice field of `choiceType` offering `choices`.
    static Property choice(QString name, QString description, QString choiceType, QStringList choices);

    // JSON Schema text of an object with every property required and no others, choices as "enum". The
    // properties are written in schema order (the model reads them in that order), which a QJsonObject would sort.
    [[nodiscard]] QByteArray jsonSchema() const;
    // The chat API's "response_format" that holds the answer to jsonSchema(), as JSON text.
    [[nodiscard]] QByteArray responseFormat() const;
    // The answer when it fits; otherwise throws LanguageModelError::contentParsing, for a choice outside its list as
    // 'Unexpected value "x" for AIKind'. Keys that are not fields are dropped.
    [[nodiscard]] QJsonObject check(const QJsonObject &content) const;

    friend bool operator==(const GenerationSchema &, const GenerationSchema &) = default;
};

} // namespace pellam
