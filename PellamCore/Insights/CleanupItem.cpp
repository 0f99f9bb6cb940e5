/*
 * Turns a suggestion's reason into a sort rank, a sentence and a hash by visiting its variant with
 * one lambda per case. A case added to the variant won't compile until each of these visits
 * handles it.
 */
#include "Insights/CleanupItem.h"

#include "Foundation/ByteCount.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// Inherits the call operator of each lambda, so overload resolution picks the one for the case
// held.
template <class... Ways> struct Overloaded : Ways...
{
    using Ways::operator()...;
};
template <class... Ways> Overloaded(Ways...) -> Overloaded<Ways...>;

} // namespace

int CleanupReason::rank() const
{
    // Not the variant's index: Large is at index 2 but ranks 1, ahead of Untouched.
    return std::visit(Overloaded{[](const Installed &) { return 0; }, [](const Large &) { return 1; },
                                 [](const Untouched &) { return 2; }, [](const Alike &) { return 3; }},
                      value);
}

QString CleanupItem::explanation() const
{
    return std::visit(
        Overloaded{[](const CleanupReason::Installed &installed) { return installed.app + u" is already installed"_s; },
                   [](const CleanupReason::Untouched &untouched) {
                       if (untouched.days >= 365)
                           return u"Not opened in over a year"_s;
                       // A month is 30 days, rounded down: 90 to 119 days give 3, and 364 gives
                       // 12.
                       return u"Not opened in %1 months"_s.arg(untouched.days / 30);
                   },
                   [this](const CleanupReason::Large &) { return u"Takes up "_s + ByteCount::fileStyle(size); },
                   [](const CleanupReason::Alike &alike) {
                       return u"Nearly the same as “"_s + alike.best + u"”, which is the better shot"_s;
                   }},
        reason.value);
}

size_t qHash(const CleanupReason &reason, size_t seed) noexcept
{
    // The "::" is needed for the int: this namespace's own qHash overloads hide the global ones.
    const size_t value = std::visit(Overloaded{[](const CleanupReason::Installed &one) { return ::qHash(one.app); },
                                               [](const CleanupReason::Untouched &one) { return ::qHash(one.days); },
                                               [](const CleanupReason::Large &) { return size_t(0); },
                                               [](const CleanupReason::Alike &one) { return ::qHash(one.best); }},
                                    reason.value);
    // The index separates cases whose values hash alike, such as Installed and Alike holding the
    // same text.
    return qHashMulti(seed, reason.value.index(), value);
}

size_t qHash(const CleanupItem &item, size_t seed) noexcept
{
    return qHashMulti(seed, item.url, item.reason, item.size);
}

} // namespace pellam
