// The project's own sentence embedding: fixed length, the same vector on every run, and near vectors for near wording.
#include "Platform/HashedEmbedder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The dot product over the root of both squared lengths: (3, 4) and (4, 3) give 24 / √(25 × 25) =
// 0.96. Both lists must have the same length, and neither may be all zeros, since that would
// divide zero by zero.
double cosine(const QList<double> &a, const QList<double> &b)
{
    double dot = 0, aa = 0, bb = 0;
    for (qsizetype index = 0; index < a.size(); ++index) {
        dot += a[index] * b[index];
        aa += a[index] * a[index];
        bb += b[index] * b[index];
    }
    return dot / std::sqrt(aa * bb);
}

// Maps each slot that is not exactly zero to its value, so a long, mostly empty vector can be held
// against a short table.
std::map<int, double> usedSlots(const QList<double> &vector)
{
    std::map<int, double> used;
    for (qsizetype index = 0; index < vector.size(); ++index) {
        if (vector[index] != 0)
            used[int(index)] = vector[index];
    }
    return used;
}

} // namespace

TEST(SentenceEmbedder, GivesTheSameFixedLengthVectorOnEveryRun)
{
    const HashedEmbedder embedder;
    // Worked out apart from this code (64-bit FNV-1a of the feature's kind and its UTF-8 bytes): vectors stored by
    // an earlier run stay comparable.
    const double third = 1 / std::sqrt(3.0);
    // These vectors are not of length one: the squares here add up to 0.36 + 4 × 0.25 = 1.36.
    // Whoever compares two of them has to divide by their lengths, as cosine() does.
    const std::map<int, double> cafe{{51, -0.6}, {81, -0.5}, {207, -0.5}, {223, -0.5}, {240, -0.5}};
    const std::map<int, double> tax2024{{39, -0.6}, {44, -third}, {52, 0.3},     {65, 0.5},  {81, 0.5},
                                        {143, 0.5}, {199, -0.5},  {204, -third}, {210, 0.6}, {238, -third}};
    // One table serves a composed é, plain capitals and an e followed by a combining accent, so
    // neither case nor accent nor the way the accent is encoded may change a slot.
    for (const auto &[text, expected] : {std::pair(u"Café"_s, cafe), std::pair(u"CAFE"_s, cafe),
                                         std::pair(u"cafe\u0301"_s, cafe), std::pair(u"Tax, 2024!"_s, tax2024)}) {
        const std::optional<QList<double>> vector = embedder.vector(text);
        ASSERT_TRUE(vector) << text.toStdString();
        EXPECT_EQ(vector->size(), HashedEmbedder::dimensions);
        const std::map<int, double> used = usedSlots(*vector);
        // Equal counts and a match at every expected slot together rule out a stray slot. A
        // missing one makes at() throw, which fails the test as well.
        ASSERT_EQ(used.size(), expected.size()) << text.toStdString();
        for (const auto &[slot, value] : expected)
            EXPECT_NEAR(used.at(slot), value, 1e-12) << text.toStdString() << " slot " << slot;
    }
}

TEST(SentenceEmbedder, NearWordingLiesNear)
{
    const std::shared_ptr<const SentenceEmbedder> embedder = SentenceEmbedder::english();
    const QList<double> forecast = *embedder->vector(u"quarterly forecast"_s);
    EXPECT_GT(cosine(forecast, *embedder->vector(u"Quarterly forecasts"_s)), 0.72);
    // Reordered wording is only asked to lie nearer than unrelated wording, not to reach a fixed
    // nearness as the plural above must.
    EXPECT_GT(cosine(forecast, *embedder->vector(u"forecast for the quarter"_s)),
              cosine(forecast, *embedder->vector(u"holiday photos"_s)));
    EXPECT_LT(cosine(forecast, *embedder->vector(u"holiday photos at the beach"_s)), 0.3);
}

TEST(SentenceEmbedder, TextWithoutWordsGivesNoVector)
{
    // The answer is no vector at all instead of one full of zeros, which has no direction to
    // compare. A combining accent on its own does not count as a word either.
    const HashedEmbedder embedder;
    for (const QString &text : {u""_s, u"   "_s, u"-- !? --"_s, u"\u0301"_s})
        EXPECT_FALSE(embedder.vector(text)) << text.toStdString();
}
