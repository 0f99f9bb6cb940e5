// Warmer occasion names from the local language model, kept only when what the pictures show supports them.
#pragma once

#include "Occasions/Occasion.h"
#include "Occasions/OccasionKind.h"
#include "Records/Moment.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pellam::OccasionModelNames {

// How long the model may take over one occasion.
inline constexpr double timeLimitSeconds = 20;

// The occasion with the model's name when the user allows the model (`modelAllowed`, the user's switch), the model
// is ready, it answers within `limitSeconds` and trusted() accepts the answer; otherwise unchanged. Never throws;
// await on a thread with an event loop. Nothing read in the pictures leaves the process unless both hold.
QCoro::Task<Occasion> named(Occasion occasion, QList<Moment> moments, bool modelAllowed,
                            double limitSeconds = timeLimitSeconds);

// Up to 8 distinct lines of 3 or more characters read in the pictures, in order, joined by line feeds.
QString wordsRead(const QList<Moment> &moments);
// The 8 labels seen most often, lower-cased, most frequent first (equal counts in order of first sight).
QStringList labelsShown(const QList<Moment> &moments);

// The model's answer cleaned and shaped ("Lakeside birthday"), or nothing when it is too short or long (3 to 40
// characters), holds a digit, or has a capitalised word that is neither an ordinary occasion word, nor a word of the
// kind's title or the labels shown, nor found in `words`. Pure; safe from any thread.
std::optional<QString> trusted(const QString &answer, OccasionKind kind, const QString &words,
                               const QStringList &shown);

} // namespace pellam::OccasionModelNames
