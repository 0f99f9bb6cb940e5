// Text translated on the computer line by line, so that its layout survives, or one sentence saying why not.
#pragma once

#include "Platform/Apertium.h"

#include <QCoroTask>
#include <QString>

namespace pellam {

// A namespace without state. A pair Apertium has installed goes to Apertium; any other pair goes to the local
// language model when it is available; otherwise the answer says the computer can't translate the language. Await on
// a thread with an event loop; calls may run side by side. Nothing throws and nothing leaves the computer.
namespace Translator {

struct Outcome
{
    enum class Kind {
        translated,  // `text` is the translated text
        unsupported, // `text` says the computer can't translate the source language
        failed,      // `text` says the translation failed: no line could be translated
    };

    Kind kind;
    QString text;

    friend bool operator==(const Outcome &, const Outcome &) = default;
};

// How long the model may take over one line.
inline constexpr double modelSecondsPerLine = 30;

// `text` from the language `from` into `to` (ISO 639 codes such as "en"). Lines without a letter (blank, numbers,
// punctuation) are kept exactly and never sent; the others are trimmed of spaces and tabs and translated. A line that
// fails stays trimmed and untranslated; when every line sent fails, the outcome is `failed`.
QCoro::Task<Outcome> translate(QString text, QString from, QString to, Apertium apertium = {});

// The source language's name in the user's language, or "this language".
QString languageName(const QString &code);

} // namespace Translator

} // namespace pellam
