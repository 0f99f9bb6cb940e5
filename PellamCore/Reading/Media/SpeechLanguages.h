// The speech languages the transcriber knows here, which of them are installed, and their download. The system's
// packages bring the language models: the only one the recognizer here has is US English (pocketsphinx-en-us), and
// none can be downloaded by the application.
#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

// No state of its own; any thread with an event loop may call these.
// The media plug-in's own (Occasions/MediaCalls.h): only its code, and tests that link it, may call these.
namespace pellam::SpeechLanguages {

// One language of the transcriber.
struct Language
{
    QString locale;         // a BCP 47 identifier: "en-US"
    QString name;           // the locale's name in the current language; the identifier when there is none
    bool installed = false; // its models are installed

    QString id() const { return locale; }

    friend bool operator==(const Language &, const Language &) = default;
};

// A language that can't be downloaded: `what()` is the sentence the user sees.
class Unavailable : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The transcriber's languages, installed ones first, each group by name. Never fails.
QCoro::Task<QList<Language>> all();
// Makes `locale` ready for transcription, calling `progress` (any thread) with the fraction done. Returns at once,
// without calling `progress`, when it is installed already; throws Unavailable for any other language, since the
// language models come from the system's packages.
QCoro::Task<> download(QString locale, std::function<void(double)> progress);

// The languages listed from the supported and installed locales and the current region (empty when none): every
// language that isn't English; of the English ones only the current region's when it is supported, else all of them.
QList<Language> listed(const QStringList &supported, const QStringList &installed, const QString &currentRegion);
// The name of `locale` in the current language: "English (United States)".
QString name(const QString &locale);
// Whether a locale identifier's language code is "en" ("en-GB", "en_US.UTF-8").
bool isEnglish(const QString &locale);
// The region of a locale identifier, upper-cased ("GB" of "en-GB" or "en_gb"); empty when it names none.
QString regionOf(const QString &locale);

} // namespace pellam::SpeechLanguages
