// Whether a page of a scanned stack goes on from the page before it: one yes-or-no question to the language model.
#pragma once

#include <QCoroTask>
#include <QString>

// Opens its own session and keeps no state; any number may run at once. Await on a thread with an event loop. Every
// error of the model (LanguageModelError) is thrown unchanged: the caller sets the time limit and treats a failure as
// no answer.
namespace pellam::PageContinues {

// True when the model says the page that starts with `start` continues the document whose page ends with `end`.
QCoro::Task<bool> ask(QString end, QString start);

// The question as the model reads it: the end of one page, the start of the next, each cut to 600 characters.
QString prompt(const QString &end, const QString &start);

} // namespace pellam::PageContinues
