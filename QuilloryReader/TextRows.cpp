// Pieces of text read on one printed row joined into one line, as a page recogniser gives them.
#include "TextRows.h"

#include <algorithm>
#include <cmath>

namespace pellam::reader {

namespace {

// The middle's height as if the rows ran level.
double levelMiddle(const RecognizedLine &piece, double slope)
{
    return piece.box.center().y() - slope * piece.box.center().x();
}

bool sameRow(const RecognizedLine &row, const RecognizedLine &piece, double slope)
{
    const double lower = std::min(row.box.height(), piece.box.height());
    return std::abs(levelMiddle(row, slope) - levelMiddle(piece, slope)) <= lower / 2;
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

QList<RecognizedLine> textRows(QList<RecognizedLine> pieces, double slope)
{
    std::sort(pieces.begin(), pieces.end(), [slope](const RecognizedLine &a, const RecognizedLine &b) {
        return levelMiddle(a, slope) < levelMiddle(b, slope);
    });
    // Each row is matched by its first piece, so a slanted roll does not draw row after row into one.
    QList<QList<RecognizedLine>> rows;
    for (RecognizedLine &piece : pieces) {
        auto row = std::find_if(rows.begin(), rows.end(), [&](const QList<RecognizedLine> &found) {
            return sameRow(found.front(), piece, slope);
        });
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
