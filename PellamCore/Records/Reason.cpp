// Reasons shown with proposals: kinds, hashing and the keyed form.
#include "Records/Reason.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Gives reason kinds their stored names, hashes a reason and carries it to and from JSON. The
// names are looked up by enum value, so they must keep the order of KindCases; swapping two would
// store one kind under the other's name.
constexpr std::array<const char *, Reason::Kind::count> reasonKindNames{"heard", "seen",   "read",
                                                                        "from",  "record", "learned"};

} // namespace

const char *Reason::Kind::rawName(Value value)
{
    return reasonKindNames[value];
}

size_t qHash(const Reason &reason, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    // The first result seeds the second step, so both fields that equality compares reach the
    // hash.
    seed = combine(seed, reason.kind.rawValue());
    return combine(seed, reason.text);
}

namespace json {

Reason Coder<Reason>::decode(const QJsonValue &value)
{
    const QJsonObject object = Coder<QJsonObject>::decode(value);
    return {require<Reason::Kind>(object, "kind"_L1), require<QString>(object, "text"_L1)};
}

QJsonValue Coder<Reason>::encode(const Reason &reason)
{
    QJsonObject object;
    put(object, "kind"_L1, reason.kind);
    put(object, "text"_L1, reason.text);
    return object;
}

} // namespace json
} // namespace pellam
