// The distance between feature prints and their stored form: plain arithmetic, so that the engine compares and keeps
// prints without the vision plug-in that makes them.
#include "Platform/FeaturePrint.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace pellam {
namespace {

// How much each part weighs in the distance, and the factor that sets the sum on the scale of the sets' limits.
constexpr float layoutWeight = 0.5F;
constexpr float colourWeight = 0.25F;
constexpr float edgeWeight = 0.25F;
constexpr float spread = 1.2F;

constexpr float roundingSlack = 1e-5F;

constexpr char marker = 'Q';
constexpr char printVersion = 1;

float dot(std::span<const float> a, std::span<const float> b)
{
    double sum = 0;
    for (size_t index = 0; index < a.size(); ++index)
        sum += double(a[index]) * b[index];
    return float(sum);
}

bool isZero(std::span<const float> values)
{
    return std::all_of(values.begin(), values.end(), [](float value) { return value == 0; });
}

// How far apart two parts are, from 0 to 1; two empty parts (flat pictures) are alike, one empty part is not.
float partDistance(std::span<const float> a, std::span<const float> b, bool rootHistogram)
{
    const bool emptyA = isZero(a);
    const bool emptyB = isZero(b);
    if (emptyA || emptyB)
        return emptyA == emptyB ? 0.0F : 1.0F;
    const float alike = std::clamp(dot(a, b), -1.0F, 1.0F);
    // Stored values are rounded to floats: a part is never quite alike to itself, and the root would show it.
    const float unlike = 1.0F - alike < roundingSlack ? 0.0F : 1.0F - alike;
    return rootHistogram ? std::sqrt(std::min(unlike, 1.0F)) : unlike / 2;
}

} // namespace

std::optional<float> FeaturePrint::distance(const FeaturePrint &other) const
{
    if (m_values.size() != size_t(length) || other.m_values.size() != size_t(length))
        return std::nullopt;
    const std::span<const float> a(m_values);
    const std::span<const float> b(other.m_values);
    const float layout = partDistance(a.subspan(0, layoutLength), b.subspan(0, layoutLength), false);
    const float colours =
        partDistance(a.subspan(layoutLength, colourLength), b.subspan(layoutLength, colourLength), true);
    const float edges =
        partDistance(a.subspan(layoutLength + colourLength), b.subspan(layoutLength + colourLength), true);
    const float distance = spread * (layoutWeight * layout + colourWeight * colours + edgeWeight * edges);
    if (!std::isfinite(distance))
        return std::nullopt;
    return distance;
}

QByteArray FeaturePrint::data() const
{
    QByteArray bytes;
    bytes.reserve(2 + qsizetype(m_values.size()) * 4);
    bytes.append(marker);
    bytes.append(printVersion);
    for (const float value : m_values) {
        std::array<char, 4> le{};
        qToLittleEndian(value, le.data());
        bytes.append(le.data(), 4);
    }
    return bytes;
}

std::optional<FeaturePrint> FeaturePrint::fromData(const QByteArray &data)
{
    if (data.size() < 2 || data[0] != marker || data[1] != printVersion || (data.size() - 2) % 4 != 0)
        return std::nullopt;
    std::vector<float> values;
    values.reserve(size_t((data.size() - 2) / 4));
    for (qsizetype at = 2; at < data.size(); at += 4)
        values.push_back(qFromLittleEndian<float>(data.constData() + at));
    return FeaturePrint(std::move(values));
}

QString FeaturePrint::version()
{
    // OpenCV's, as the build found it in its header: the engine itself doesn't link OpenCV.
    return QStringLiteral(QUILLORY_OPENCV_VERSION);
}

} // namespace pellam
