// A photo's feature print: a small vector of what it shows (its layout, colours and edges), and the distance
// between two prints that tells near-identical shots from different scenes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace pellam {

// A plain value; any thread may make, copy and compare prints. Nothing throws.
//
// The distance runs from 0 (the same picture) to about 1 (nothing alike). It keeps the meaning of the sets' limits:
// re-encoded, noised or slightly cropped copies of one shot stay below 0.16, shots of one scene a moment apart
// (the camera moved a little) below 0.26, and different scenes lie well above both.
class FeaturePrint
{
public:
    // A print made by of() holds its grey layout, then its colours, then its edges: this many values each.
    static constexpr int layoutLength = 12 * 12;
    static constexpr int colourLength = 4 * 4 * 4;
    static constexpr int edgeLength = 2 * 2 * 8;
    static constexpr int length = layoutLength + colourLength + edgeLength;

    FeaturePrint() = default;
    // A print of these values; distance() takes only prints of `length` values.
    explicit FeaturePrint(std::vector<float> values) : m_values(std::move(values)) {}

    // The print of a decoded picture; nothing for a null or empty one, or without the vision plug-in
    // (Platform/VisionPlugIn.h), which makes it. Blocking: a few milliseconds.
    static std::optional<FeaturePrint> of(const QImage &picture);

    // The distance to `other`; nothing when either print is not of the standard length or holds no number.
    std::optional<float> distance(const FeaturePrint &other) const;

    const std::vector<float> &values() const { return m_values; }

    // The stored form: a marker, a version and the values as little-endian 32-bit floats.
    QByteArray data() const;
    // The print stored by data(); nothing for bytes of another form or version.
    static std::optional<FeaturePrint> fromData(const QByteArray &data);

    // The version of the image library the prints are measured with, "major.minor": its scaling and filters may
    // change a print. (A change of the print's own form is told by its stored version.)
    static QString version();

    friend bool operator==(const FeaturePrint &, const FeaturePrint &) = default;

private:
    std::vector<float> m_values;
};

} // namespace pellam
