// The file extensions of spreadsheets and slide decks: formats that say what a file is before it is read.
#pragma once

#include <QSet>
#include <QString>

// Constant sets of lower-case extensions without the dot, made on first use and never changed: any thread may read
// them.
namespace pellam::Formats {

const QSet<QString> &spreadsheets();
const QSet<QString> &presentations();

} // namespace pellam::Formats
