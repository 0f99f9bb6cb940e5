// The project's own sentence embedding: words, word pairs and character trigrams hashed into a fixed-length vector.
#pragma once

#include "Platform/SentenceEmbedder.h"

namespace pellam {

// Deterministic across runs and machines (a fixed hash, no seed), so stored vectors stay comparable. "Close in
// meaning" here means close in wording: texts near each other share words, stems or spellings. Letter case and
// diacritics do not count. Stateless: any thread, at any time.
class HashedEmbedder final : public SentenceEmbedder
{
public:
    static constexpr int dimensions = 256;

    // Nothing for a text without a letter or a number.
    std::optional<QList<double>> vector(const QString &text) const override;
};

} // namespace pellam
