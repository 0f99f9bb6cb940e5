// The errors of one model call, told apart by their case as the asking layer needs them.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace pellam {

// Thrown by LanguageModelSession (and the schema check) only; what() is one line for the log.
class LanguageModelError : public std::exception
{
public:
    enum class Kind {
        exceededContextWindowSize,   // the prompt did not fit the model's context
        guardrailViolation,          // the server's content filter stopped the answer
        unsupportedGuide,            // the server can't hold the answer to the schema
        unsupportedLanguageOrLocale, // the model does not speak the prompt's language
        decodingFailure,             // the answer was not the JSON of a record (broken, cut short)
        refusal,                     // the model declined to answer
        rateLimited,                 // the server is busy with other requests
        unavailable,                 // no server is set up, it did not answer, or it answered with an error
        contentParsing,              // the answer is JSON but breaks the schema ("Unexpected value …")
    };

    LanguageModelError(Kind kind, QString description);

    Kind kind() const { return m_kind; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_description;
    QByteArray m_what;
};

} // namespace pellam
