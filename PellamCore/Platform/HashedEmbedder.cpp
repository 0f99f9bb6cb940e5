// Feature hashing of words, word pairs and character trigrams into signed slots.
#include "Platform/HashedEmbedder.h"

#include "Foundation/WordPieces.h"

#include <cmath>

namespace pellam {
namespace {

// What a feature weighs. A word's trigrams together weigh as much as any other word's, however long it is, and
// more than the word itself: "forecasts" then lies near "forecast", as a reader would have it.
constexpr double wordWeight = 0.6;
constexpr double pairWeight = 0.3;
constexpr double trigramsWeight = 1.0;

// Folded case, diacritics removed: "Café" and "cafe" are one word.
QString plainLetters(const QString &text)
{
    const QString decomposed = text.toCaseFolded().normalized(QString::NormalizationForm_KD);
    QString plain;
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    }
    return plain;
}

// 64-bit FNV-1a: fixed, so a vector stored yesterday matches one made today.
quint64 fnv1a(char kind, const QString &feature)
{
    quint64 hash = 0xcbf29ce484222325ull;
    const auto mix = [&](unsigned char byte) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    };
    mix(static_cast<unsigned char>(kind));
    for (const char byte : feature.toUtf8())
        mix(static_cast<unsigned char>(byte));
    return hash;
}

void add(QList<double> &vector, char kind, const QString &feature, double weight)
{
    const quint64 hash = fnv1a(kind, feature);
    vector[qsizetype(hash % HashedEmbedder::dimensions)] += (hash >> 63) ? -weight : weight;
}

} // namespace

std::optional<QList<double>> HashedEmbedder::vector(const QString &text) const
{
    const QStringList words = wordPieces(plainLetters(text));
    if (words.isEmpty())
        return std::nullopt;
    QList<double> vector(dimensions, 0.0);
    for (qsizetype index = 0; index < words.size(); ++index) {
        const QString &word = words[index];
        add(vector, 'w', word, wordWeight);
        if (index > 0)
            add(vector, 'p', words[index - 1] + u' ' + word, pairWeight);
        const QString framed = u'<' + word + u'>';
        const qsizetype trigrams = framed.size() - 2;
        for (qsizetype at = 0; at < trigrams; ++at)
            add(vector, 't', framed.mid(at, 3), trigramsWeight / std::sqrt(double(trigrams)));
    }
    return vector;
}

std::shared_ptr<const SentenceEmbedder> SentenceEmbedder::english()
{
    static const std::shared_ptr<const SentenceEmbedder> embedder = std::make_shared<HashedEmbedder>();
    return embedder;
}

} // namespace pellam
