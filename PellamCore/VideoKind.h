// What kind of video a file is: nine kinds, each but `other` with a folder of its own.
#pragma once

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

namespace pellam {

class VideoKind
{
public:
    // The stored form is the case name.
    enum Value : quint8 { camera, screenRecording, meeting, social, music, film, tutorial, gameplay, other };
    static constexpr int count = 9;

    constexpr VideoKind(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static const std::array<VideoKind, count> &allCases();
    static std::optional<VideoKind> fromRawValue(QStringView raw);

    QString rawValue() const;
    // Absent for `other`.
    std::optional<QString> folderName() const;

private:
    Value m_value;
};

inline size_t qHash(VideoKind kind, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(VideoKind::Value(kind)), seed);
}

} // namespace pellam

template <> struct std::hash<pellam::VideoKind> {
    size_t operator()(pellam::VideoKind kind) const noexcept { return pellam::qHash(kind); }
};
