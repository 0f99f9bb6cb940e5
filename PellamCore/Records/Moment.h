// When and where one picture or video was taken and what it shows.
#pragma once

#include "Foundation/JsonCoding.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace pellam {

// A plain value made by the naming engine for every picture or video it reads; carried in proposals, memory only.
struct Moment
{
    std::optional<QDateTime> taken;
    std::optional<double> latitude;  // degrees, north positive
    std::optional<double> longitude; // degrees, east positive
    QStringList labels;              // scene labels, then hints
    int faces = 0;
    QString text; // at most the first 300 characters read in the picture

    friend bool operator==(const Moment &, const Moment &) = default;
};

size_t qHash(const Moment &moment, size_t seed = 0) noexcept;

namespace json {
// "labels", "faces" and "text" are required; the rest may be missing. Throws DecodingError.
template <> struct Coder<Moment>
{
    static Moment decode(const QJsonValue &value);
    static QJsonValue encode(const Moment &moment);
};
} // namespace json

} // namespace pellam
