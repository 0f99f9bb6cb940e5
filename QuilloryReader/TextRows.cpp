// Pieces of text read on one printed row joined into one line, as a page recogniser gives them.
#include "TextRows.h"

#include <algorithm>
#include <cmath>

namespace pellam::reader {

namespace {

bool sameRow(const RecognizedLine &row, const RecognizedLine &piece)
{
    const double lower = std::min(row.box.height(), piece.box.height());
    return std::abs(row.box.center().y() - piece.box.center().y()) <= lower / 2;
}

// The pieces of one row, left to right, as one line.
RecognizedLine joined(QList<RecognizedLine> pieces)
{
    std::sort(pieces.begin(), pieces.end(),
              [](const RecognizedLine &a, const RecognizedLine &b) { return a.box.left() < b.box.left(); });
    RecognizedLine row;
    QStringList texts;
    double confidence = 0;
    for (const RecognizedLine &piece : pieces) {
        texts.append(piece.text);
        row.box = row.box.isNull() ? piece.box : row.box.united(piece.box);
        confidence += piece.confidence;
    }
    row.text = texts.join(QLatin1Char(' '));
    row.confidence = confidence / double(pieces.size());
    return row;
}

} // namespace

QList<RecognizedLine> textRows(QList<RecognizedLine> pieces)
{
    std::sort(pieces.begin(), pieces.end(),
              [](const RecognizedLine &a, const RecognizedLine &b) { return a.box.center().y() < b.box.center().y(); });
    // Each row is matched by its first piece, so a slanted roll does not draw row after row into one.
    QList<QList<RecognizedLine>> rows;
    for (RecognizedLine &piece : pieces) {
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const QList<RecognizedLine> &found) { return sameRow(found.front(), piece); });
        if (row == rows.end())
            rows.append({std::move(piece)});
        else
            row->append(std::move(piece));
    }
    QList<RecognizedLine> lines;
    for (QList<RecognizedLine> &row : rows)
        lines.append(joined(std::move(row)));
    return lines;
}

} // namespace pellam::reader
