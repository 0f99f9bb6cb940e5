// Pictures of the rule-suggestion section for `--screenshot DIR`: with nothing to offer, and with two rules.
#pragma once

#include <QStringList>

class QDir;
class QQmlEngine;

namespace pellam {

class AppModel;

// Main thread only. Writes kept-name counts into the model's profile, which must be a throw-away one, and draws the
// section light and dark into `folder` ("suggested-rules-two-dark.png"). Gives the files written; throws
// std::runtime_error naming the first picture that can't be drawn or written.
namespace SuggestedRulesShots {

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder);

} // namespace SuggestedRulesShots
} // namespace pellam
