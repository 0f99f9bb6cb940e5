// A picture classifier of our own format: a linear model over the pixels of a small copy of the picture.
#pragma once

#include "Platform/ModelFile.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace pellam {

// The file (ModelFile.h) has the format "quillory-picture-classifier", version 1, the size of its input, and one row
// of weights per label, one weight per input value:
//
//   "input": {"width": 32, "height": 32, "channels": 1},
//   "weights": [[0.01, -0.2, …], …]
//
// Width and height are 1 to 1024; channels 1 (grey) or 3 (red, green, blue). The picture is scaled to fit the input
// whole, keeping its proportions (nothing is cropped), and centred on black; its values are 0 to 1, row by row from
// the top left, the channels of a pixel one after the other.
//
// Immutable once loaded: any thread may predict with it at any time.
class PictureModel
{
public:
    static inline const QString format = QStringLiteral("quillory-picture-classifier");

    // The model in the file; nothing, and one line in logPlatform, when it can't be read or isn't one.
    static std::optional<PictureModel> load(const QString &path);

    const QString &path() const { return m_path; }

    // The most probable label for the picture; nothing for a null picture.
    std::optional<LabelGuess> predict(const QImage &picture) const;

    // The input values of a picture.
    std::vector<double> inputOf(const QImage &picture) const;

private:
    QString m_path;
    QStringList m_labels;
    std::vector<double> m_bias;
    QSize m_size;
    int m_channels = 1;
    std::vector<double> m_weights; // one row per label
};

} // namespace pellam
