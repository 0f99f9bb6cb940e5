// A sentence embedding: one vector for a text, so that texts near in meaning lie near each other.
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace pellam {

// The search's one door to sentence vectors, so a real model can stand in for the project's own embedder. An
// embedder is made once and shared: any thread may call it, also several at once. It never fails: a text it can
// make nothing of gives no vector.
class SentenceEmbedder
{
public:
    virtual ~SentenceEmbedder() = default;

    // The text's raw vector (not scaled to unit length); every vector of one embedder has the same length.
    virtual std::optional<QList<double>> vector(const QString &text) const = 0;

    // The embedding this system has for English: the project's own (HashedEmbedder), as no sentence model ships.
    static std::shared_ptr<const SentenceEmbedder> english();
};

} // namespace pellam
