// Loading a text model and scoring a text's words with it.
#include "Understanding/TextModel.h"

#include "Foundation/PlainText.h"
#include "Foundation/UnicodeText.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// Flattens a model file's weights into one vector and scores a text by adding up the rows of its
// features. load() notes where each feature's row starts; predict() begins with the biases, adds
// the row of each feature it finds and has ModelFile::ranked() order the labels by the sums. Each
// row must hold as many numbers as there are biases, because predict() reads that many from the
// row's start.
std::optional<TextModel> TextModel::load(const QString &path)
{
    auto contents = ModelFile::read(path, format);
    if (!contents)
        return std::nullopt;
    const auto weights = ModelFile::weightRows(path, *contents);
    if (!weights)
        return std::nullopt;
    TextModel model;
    model.m_path = path;
    model.m_labels = std::move(contents->labels);
    model.m_bias = std::move(contents->bias);
    for (auto row = weights->cbegin(); row != weights->cend(); ++row) {
        // The size before the row is appended is the row's start: with three labels 0, 3, 6.
        model.m_rows.insert(row.key(), qsizetype(model.m_weights.size()));
        model.m_weights.insert(model.m_weights.end(), row->cbegin(), row->cend());
    }
    return model;
}

QStringList TextModel::features(const QString &text)
{
    QStringList made;
    // A repeated word is taken once, so repeating it doesn't raise its labels in predict().
    QSet<QString> seen;
    const auto take = [&made, &seen](const QString &feature) {
        if (!seen.contains(feature)) {
            seen.insert(feature);
            made.append(feature);
        }
    };
    for (const QString &word : Classifier::plain(text).split(u' ', Qt::SkipEmptyParts)) {
        const QStringList characters = Classifier::joinsWords(word) ? graphemes(word) : QStringList();
        // Words that are not split come here too, with an empty list.
        if (characters.size() < 2) {
            take(word);
            continue;
        }
        for (qsizetype at = 0; at + 1 < characters.size(); ++at)
            take(characters[at] + characters[at + 1]);
    }
    return made;
}

QList<LabelGuess> TextModel::predict(const QString &text, qsizetype most) const
{
    std::vector<double> scores = m_bias;
    for (const QString &feature : features(text)) {
        const auto row = m_rows.constFind(feature);
        if (row == m_rows.cend())
            continue;
        for (size_t label = 0; label < scores.size(); ++label)
            scores[label] += m_weights[size_t(*row) + label];
    }
    return ModelFile::ranked(m_labels, scores, most);
}

} // namespace pellam
