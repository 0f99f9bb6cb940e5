// The two name-quality tests the confidence signals and the lessons lean on, handed in by their caller.
#pragma once

#include <QString>

#include <functional>

namespace pellam {

// The naming engine's name-quality word table and unclear-name test live beside the weak-name rules; the engine
// fills this with them (generic: NameQuality's generic words hold the lower-case word; unclear: NameQuality's
// unclear-name test of a base name). An empty test answers false. Copyable; safe from any thread when the
// functions are.
struct NameQualityTests
{
    std::function<bool(const QString &word)> generic;
    std::function<bool(const QString &baseName)> unclear;

    bool isGeneric(const QString &word) const { return generic && generic(word); }
    bool isUnclear(const QString &baseName) const { return unclear && unclear(baseName); }
};

} // namespace pellam
