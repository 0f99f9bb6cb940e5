// The result of reading one picture, as the reader tool writes it on one output line.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pellam::reader {

// The lists run parallel to `lines`. Boxes are fractions of the picture as turned by the request's orientation:
// `tops` from its top edge, `lefts` and `rights` from its left edge.
struct ReaderAnswer
{
    qint64 id = 0;
    QStringList lines;
    QList<double> heights;
    QList<double> tops;
    QList<double> lefts;
    QList<double> rights;
    double confidence = 0; // mean of the lines' confidences, 0 to 1; 0 without lines
    QString error;         // empty unless reading failed; then the lists are empty and confidence is 0

    friend bool operator==(const ReaderAnswer &, const ReaderAnswer &) = default;
};

// One compact JSON object ended by exactly one line feed; "error" only when set. Pure; any thread.
QByteArray encodeAnswer(const ReaderAnswer &answer);

} // namespace pellam::reader
