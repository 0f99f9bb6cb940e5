// Pictures of the insights for `--screenshot DIR`: the cards wide and narrow, each card's page, and the spending page
// loading, without payments and with payments in two currencies.
#pragma once

#include <QStringList>

class QDir;
class QQmlEngine;

namespace pellam {

class AppModel;

// Main thread only. Gives the page made-up cards, and the model's profile, which must be a throw-away one, made-up
// waiting receipts with their key details; draws light and dark into `folder` ("insights-wide-dark.png") and puts the
// model's states and details back. Gives the files written; throws std::runtime_error naming the first picture that
// can't be drawn or written.
namespace InsightsShots {

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder);

} // namespace InsightsShots
} // namespace pellam
