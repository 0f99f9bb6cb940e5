// What a picture shows: eleven themes, each with the folder that gathers such pictures.
#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace pellam {

class Theme
{
public:
    // Declaration order decides ties in of(); the stored form is the case name.
    enum Value : quint8 { people, food, travel, nature, animals, style, spaces, sport, music, work, text };
    static constexpr int count = 11;

    constexpr Theme(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static const std::array<Theme, count> &allCases();
    static std::optional<Theme> fromRawValue(QStringView raw);

    QString rawValue() const;
    QString folderName() const;

    // The theme of a picture from its labels (earlier labels weigh more), its read text, its face count and the
    // area of its largest face as a fraction of the picture. Pure; safe from any thread.
    static std::optional<Theme> of(const QStringList &labels, const QString &text, int faces, double largestFace);

private:
    Value m_value;
};

inline size_t qHash(Theme theme, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(Theme::Value(theme)), seed);
}

} // namespace pellam

template <> struct std::hash<pellam::Theme> {
    size_t operator()(pellam::Theme theme) const noexcept { return pellam::qHash(theme); }
};
