// A tolerant reader of a JSON object that is still arriving: what has come so far, as a complete object.
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace pellam::PartialJson {

// The object begun in `text`, with open strings, arrays and objects closed where the text stops. A field is absent
// until its value begins; a number, `true`, `false` or `null` cut short, and an escape cut short, are left out.
// Reading stops at the first thing that is not JSON and keeps what came before. Nothing when the text holds no
// object's opening brace (leading white space aside). Pure; any thread; never fails.
std::optional<QJsonObject> object(const QString &text);

} // namespace pellam::PartialJson
