// Reading the kind-vote weights and their overrides.
#include "Naming/KindWeights.h"

#include <QList>
#include <QString>

#include <array>
#include <utility>

namespace pellam {

namespace {

using Field = double KindWeights::*;

// Pairs each override name with the member it sets, so from() needs no branch per weight. A new
// weight can be overridden only once it has an entry here, and the array size must grow with it.
constexpr std::array<std::pair<const char *, Field>, 8> fields{{
    {"certain", &KindWeights::certain},
    {"likely", &KindWeights::likely},
    {"weak", &KindWeights::weak},
    {"s9", &KindWeights::s9},
    {"s7", &KindWeights::s7},
    {"model", &KindWeights::model},
    {"margin", &KindWeights::margin},
    {"always", &KindWeights::always},
}};

// A plain decimal number: optional sign, digits with at most one point, an optional exponent; no spaces.
std::optional<double> decimal(const QByteArray &text)
{
    bool ok = false;
    const double value = QString::fromLatin1(text).toDouble(&ok);
    const bool plain = !text.isEmpty() && !text.contains(' ') && !text.contains('\t');
    if (!ok || !plain)
        return std::nullopt;
    return value;
}

} // namespace

KindWeights KindWeights::from(const std::optional<QByteArray> &overrides)
{
    KindWeights weights;
    if (!overrides)
        return weights;
    for (const QByteArray &piece : overrides->split(',')) {
        QList<QByteArray> parts = piece.split('=');
        // Empty parts are dropped before counting, so "model==2" still reads as model 2, while
        // "model=" leaves one part and is skipped. "model=2=3" has three parts and is skipped too.
        parts.removeIf([](const QByteArray &part) { return part.isEmpty(); });
        if (parts.size() != 2)
            continue;
        const std::optional<double> value = decimal(parts[1]);
        if (!value)
            continue;
        for (const auto &[name, field] : fields) {
            // Names are compared byte for byte, so a space after a comma becomes part of the next
            // name and keeps it from matching.
            if (parts[0] == name)
                weights.*field = *value;
        }
    }
    return weights;
}

const KindWeights &KindWeights::current()
{
    // Initialised once, on the first call; changing the environment variable after that has no
    // effect in this process.
    static const KindWeights weights = [] {
        if (!qEnvironmentVariableIsSet("QUILLORY_WEIGHTS"))
            return from(std::nullopt);
        return from(qgetenv("QUILLORY_WEIGHTS"));
    }();
    return weights;
}

} // namespace pellam
