// The shape shared by the engine's small enumerations whose stored form is the case name.
#pragma once

#include <QHashFunctions>
#include <QLatin1StringView>
#include <QMetaEnum>
#include <QString>
#include <QStringView>

#include <array>
#include <concepts>
#include <optional>
#include <utility>

namespace pellam {

// Base of an enumeration wrapper: `struct Cases { enum Value : quint8 {...}; }` gives the cases, and Derived defines
// `static const char *rawName(Value)`, the stored form of each; without one, a `Value` declared with Q_ENUM or
// Q_ENUM_NS is stored by the names moc keeps of it. Values must count up from 0 to N - 1.
template <typename Derived, typename Cases, int N> class EnumCases : public Cases
{
public:
    using Value = typename Cases::Value;
    static constexpr int count = N;

    constexpr EnumCases(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    // Every case in declaration order.
    static const std::array<Derived, N> &allCases()
    {
        static constexpr auto cases = []<std::size_t... I>(std::index_sequence<I...>)
        {
            return std::array<Derived, N>{Derived(Value(I))...};
        }
        (std::make_index_sequence<N>{});
        return cases;
    }

    // The case whose stored form is exactly `raw`, or nothing.
    static std::optional<Derived> fromRawValue(QStringView raw)
    {
        for (int index = 0; index < N; ++index) {
            if (raw == QLatin1StringView(nameOf(Value(index))))
                return Derived(Value(index));
        }
        return std::nullopt;
    }

    QString rawValue() const { return QString::fromLatin1(nameOf(m_value)); }

protected:
    Value m_value;

private:
    static const char *nameOf(Value value)
    {
        if constexpr (requires { Derived::rawName(value); })
            return Derived::rawName(value);
        else
            return QMetaEnum::fromType<Value>().valueToKey(int(value));
    }
};

template <typename E>
concept CaseEnumeration = requires(E e)
{
    {
        e.rawValue()
        } -> std::same_as<QString>;
    typename E::Value;
};

template <CaseEnumeration E> size_t qHash(E value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(typename E::Value(value)), seed);
}

} // namespace pellam

template <pellam::CaseEnumeration E> struct std::hash<E>
{
    size_t operator()(E value) const noexcept { return pellam::qHash(value); }
};
