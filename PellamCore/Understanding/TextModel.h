// A text classifier of our own format: a linear model over the words of a text.
#pragma once

#include "Platform/ModelFile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace pellam {

// The file (ModelFile.h) has the format "quillory-text-classifier", version 1, and its weights are an object from
// feature to one number per label:
//
//   "weights": {"invoice": [1.2, -0.4, …], "総額": […], …}
//
// A text's features are the distinct words of its plain form (Foundation/PlainText.h); a word of a script that joins
// words (kana, CJK, Hangul, Thai) gives instead each pair of neighbouring characters in it (a word of one character
// itself). Features the model doesn't know add nothing.
//
// Immutable once loaded: any thread may predict with it at any time.
class TextModel
{
public:
    static inline const QString format = QStringLiteral("quillory-text-classifier");

    // The model in the file; nothing, and one line in logUnderstanding, when it can't be read or isn't one.
    static std::optional<TextModel> load(const QString &path);

    const QString &path() const { return m_path; }
    const QStringList &labels() const { return m_labels; }

    // The `most` most probable labels for the text, highest first.
    QList<LabelGuess> predict(const QString &text, qsizetype most) const;

    // The features of a text.
    static QStringList features(const QString &text);

private:
    QString m_path;
    QStringList m_labels;
    std::vector<double> m_bias;
    QHash<QString, qsizetype> m_rows; // feature → its first weight in m_weights
    std::vector<double> m_weights;    // one row of one number per label for each feature
};

} // namespace pellam
