// The typed answers the model gives about a file, and the closed lists of words some of their fields take.
#pragma once

#include "Foundation/EnumCases.h"
#include "LanguageModel/GenerationSchema.h"
#include "Records/FileCategory.h"

#include <QJsonObject>
#include <QString>

namespace pellam {

// Choice types: a choice's text form is its name. schema() is the field of a record that takes the choice.
// Reading a text that is none of the names throws LanguageModelError::contentParsing.

struct AIKindCases
{
    enum Value : quint8 {
        invoice,
        receipt,
        bankStatement,
        taxDocument,
        contract,
        idDocument,
        ticket,
        resume,
        studyMaterial,
        otherDocument
    };
};

class AIKind : public EnumCases<AIKind, AIKindCases, 10>
{
public:
    using EnumCases::EnumCases;
    // The first nine kinds map to themselves; every other category to otherDocument.
    explicit AIKind(FileCategory category);
    static const char *rawName(Value value);
    static const char *typeName() { return "AIKind"; }
};

struct AIPictureKindCases
{
    enum Value : quint8 { photo, graphic, invoice, receipt, ticket, idDocument, otherDocument };
};

class AIPictureKind : public EnumCases<AIPictureKind, AIPictureKindCases, 7>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);
    static const char *typeName() { return "AIPictureKind"; }
};

struct AIThemeCases
{
    enum Value : quint8 { people, food, travel, nature, animals, style, spaces, sport, music, work, text, none };
};

class AITheme : public EnumCases<AITheme, AIThemeCases, 12>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);
    static const char *typeName() { return "AITheme"; }
};

struct AIVideoKindCases
{
    enum Value : quint8 { camera, screenRecording, meeting, social, music, film, tutorial, gameplay, other };
};

class AIVideoKind : public EnumCases<AIVideoKind, AIVideoKindCases, 9>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);
    static const char *typeName() { return "AIVideoKind"; }
};

// Answer records, fields in schema order. Each is Generable (LanguageModelSession.h): generationSchema() made once,
// from() reads content that generationSchema().check() passed (and throws LanguageModelError::contentParsing for
// content that would not pass), generatedContent() writes the fields back by name.

struct AIDocument
{
    QString purpose;
    AIKind kind = AIKind::otherDocument;
    QString title;
    QString date; // yyyy-MM-dd, or empty
    QString amount;

    static const GenerationSchema &generationSchema();
    static AIDocument from(const QJsonObject &content);
    QJsonObject generatedContent() const;
    friend bool operator==(const AIDocument &, const AIDocument &) = default;
};

struct AIVerdict
{
    QString purpose;
    AIKind kind = AIKind::otherDocument;

    static const GenerationSchema &generationSchema();
    static AIVerdict from(const QJsonObject &content);
    QJsonObject generatedContent() const;
    friend bool operator==(const AIVerdict &, const AIVerdict &) = default;
};

struct AIPicture
{
    QString summary;
    QString title;
    AIPictureKind kind = AIPictureKind::photo;
    AITheme theme = AITheme::none;

    static const GenerationSchema &generationSchema();
    static AIPicture from(const QJsonObject &content);
    QJsonObject generatedContent() const;
    friend bool operator==(const AIPicture &, const AIPicture &) = default;
};

struct AIWrittenPicture
{
    QString summary;
    QString whatItIs;
    QString whichOne;
    QString title;
    AIPictureKind kind = AIPictureKind::photo;
    AITheme theme = AITheme::none;

    static const GenerationSchema &generationSchema();
    static AIWrittenPicture from(const QJsonObject &content);
    QJsonObject generatedContent() const;
    friend bool operator==(const AIWrittenPicture &, const AIWrittenPicture &) = default;
};

struct AIPictureDetail
{
    QString subject;

    static const GenerationSchema &generationSchema();
    static AIPictureDetail from(const QJsonObject &content);
    QJsonObject generatedContent() const;
    friend bool operator==(const AIPictureDetail &, const AIPictureDetail &) = default;
};

struct AIVideo
{
    QString summary;
    QString title;
    AIVideoKind kind = AIVideoKind::other;
    AITheme theme = AITheme::none;

    static const GenerationSchema &generationSchema();
    static AIVideo from(const QJsonObject &content);
    QJsonObject generatedContent() const;
    friend bool operator==(const AIVideo &, const AIVideo &) = default;
};

struct AIRecording
{
    QString summary;
    QString title;

    static const GenerationSchema &generationSchema();
    static AIRecording from(const QJsonObject &content);
    QJsonObject generatedContent() const;
    friend bool operator==(const AIRecording &, const AIRecording &) = default;
};

} // namespace pellam
