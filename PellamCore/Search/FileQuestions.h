// Questions about the user's files answered from them, three-point summaries and recording outlines.
#pragma once

#include "Foundation/FileUrl.h"
#include "LanguageModel/Streamed.h"
#include "Platform/LocalCalendar.h"
#include "Records/SpokenPiece.h"
#include "Search/MeaningSearch.h"
#include "Search/RecordingOutline.h"
#include "Search/SearchItem.h"
#include "Search/SearchItemList.h"

#include <QCoroTask>

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// No state of their own: the word tables are made once, thread-safely, and never change. The pure functions may be
// called from any thread and never fail. Lengths count user-perceived characters. The model's questions run on the
// caller's task, each request streamed on its own (Streamed) past the model gate and health record; await them on a
// thread with an event loop. They never fail: without a ready model (AppleIntelligence::status(), a cached report)
// no request is made and each gives its "no answer" result. Tests pass shorter `limits`.
namespace pellam::FileQuestions {

// One file given to the model: its address and its whole text as read for the question.
struct Source
{
    FileUrl url;
    QString text;

    friend bool operator==(const Source &, const Source &) = default;
};

// What the user sees: one or two sentences and the files they rest on; with empty text, the files that may hold
// the answer, or none.
struct Answer
{
    QString text;
    QList<FileUrl> sources;

    friend bool operator==(const Answer &, const Answer &) = default;
};

// Words that open a question, and those with the few more that carry no subject of their own. Lower case.
const QSet<QString> &openers();
const QSet<QString> &questionWords();

// Three or more words, ending with "?" or opened by one of openers().
bool isQuestion(const QString &text);
// The searchable words of a question, in order, without the question words; `now` feeds only the time span.
QStringList keywords(const QString &question, const QDateTime &now = QDateTime::currentDateTime(),
                     const LocalCalendar &calendar = LocalCalendar::user());
// The `length` characters of the text most about the question (the whole text when it is no longer). `length` is
// at least 4.
QString passage(const QString &text, const QString &question, qsizetype length);

// The runs of two or more number characters, thousands and decimal marks skipped; a run of four or more ending in
// "00" is listed again without them (so "1,200.00" gives "120000" and "1200").
QStringList figures(const QString &text);
// The model's answer as shown: empty when it is empty or says the files don't hold it; else kept with the cited
// sources (all of them when none is cited) only when each of its figures stands in those files' texts or names.
Answer checked(const QString &text, const QList<Source> &cited, const QList<Source> &all);

// About one part per two minutes, one to eight; one for a duration that is not a finite number.
int partCount(double duration);
// The pieces grouped into at most partCount() chapters of roughly equal time, titled by their first words.
QList<RecordingOutline::Chapter> chapters(const QList<SpokenPiece> &pieces, double duration);
// The first six words of a text, with "…" when there are more.
QString firstWords(const QString &text);

// The model's answer from these sources, held to the figure check; nothing when the model is not ready, there are
// no sources, or nothing came back in time.
QCoro::Task<std::optional<Answer>> answer(QString question, QList<Source> sources, Streamed::Limits limits = {});
// The answer from the five files most related to the question, each read through the content cache (its indexed
// summary and text when reading gives no text); with empty text, the files looked at. No file: no request.
QCoro::Task<Answer> ask(QString question, SearchItemList items, MeaningSearch &meaning, Streamed::Limits limits = {});
// ask() for callers that hold folders and no index: their files listed and read now, one after another, for this
// question alone. Files are listed blocking on the calling thread.
QCoro::Task<Answer> ask(QString question, QList<FileUrl> folders, Streamed::Limits limits = {});

// The locale's language named in itself ("Deutsch"), "English" when it has no known name.
QString summaryLanguage(const QLocale &locale = QLocale());

// One to three points about a file in `language`, each of whose figures stands in the text or the name; asked again
// without numbers when none passes. Nothing without a ready model, for a text of 40 characters or fewer, or when no
// point passes.
QCoro::Task<std::optional<QStringList>> summary(QString text, QString name, QString language = summaryLanguage(),
                                                Streamed::Limits limits = {});

// The recording in chapters titled by their first words, and by the model when it is ready and names each part.
QCoro::Task<RecordingOutline> outline(QList<SpokenPiece> pieces, double duration, Streamed::Limits limits = {});

} // namespace pellam::FileQuestions
