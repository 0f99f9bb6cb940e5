// Two small questions to the language model outside the file questions: a sentence to a rule, and a photo
// occasion's name.
#pragma once

#include "Records/Rule.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// Each call opens its own session, keeps no state and passes neither the question gate nor the health record; any
// number may run at once. Await on a thread with an event loop. Every error of the model (LanguageModelError: not set
// up, refused, context too long, an answer that breaks its schema) is thrown unchanged; the callers set the time
// limit and decide what a failure means.
namespace pellam::SentenceRule {

// The rule one sentence about organising files asks for (the caller trims it), keeping only the kinds, words,
// extensions and places the sentence itself holds. The folder of a move is cleaned part by part like every rule
// folder. Nothing when the rule would be about no files, or would move them nowhere.
QCoro::Task<std::optional<Rule>> rule(QString sentence);

// A warm name of two to five words for a photo occasion, from its kind, what the photos show and the words written
// in them (may be empty); the model's name as it came.
QCoro::Task<QString> occasionName(QString kind, QStringList shown, QString words);

// The occasion question's prompt.
QString occasionPrompt(const QString &kind, const QStringList &shown, const QString &words);

} // namespace pellam::SentenceRule
