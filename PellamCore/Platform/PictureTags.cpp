// Reading EXIF tags through exiv2, with its one-time set-up and its errors kept inside.
#include "Platform/PictureTags.h"

#include "Foundation/Logging.h"
#include "Platform/BoundedFile.h"

#include <exiv2/exiv2.hpp>

#include <cmath>
#include <mutex>

namespace pellam::PictureTags {
namespace {

void logExiv2(int level, const char *message)
{
    if (level >= Exiv2::LogMsg::warn)
        qCDebug(logPlatform) << "exiv2:" << QString::fromUtf8(message).trimmed();
}

// The XMP toolkit must be set up before threads read at once; HEIC and AVIF are off unless asked for.
void setUp()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize();
        Exiv2::enableBMFF(true);
        Exiv2::LogMsg::setHandler(logExiv2);
    });
}

Value valueOf(const Exiv2::Exifdatum &datum)
{
    Value value;
    if (datum.typeId() == Exiv2::asciiString)
        value.text = QString::fromStdString(datum.toString());
    const bool rational = datum.typeId() == Exiv2::unsignedRational || datum.typeId() == Exiv2::signedRational;
    for (long component = 0; component < datum.count(); ++component) {
        // exiv2 reads a rational over 0 as 0, which would be a real place; divided here it is no number.
        const Exiv2::Rational parts = rational ? datum.toRational(component) : Exiv2::Rational{};
        const double number = rational ? double(parts.first) / parts.second : datum.toFloat(component);
        if (!std::isfinite(number))
            return {value.text, {}};
        value.numbers.append(number);
    }
    return value;
}

} // namespace

std::optional<QHash<QString, Value>> read(const FileUrl &url, const QStringList &keys)
{
    setUp();
    const std::optional<QByteArray> bytes = BoundedFile::firstBytes(url, mostBytes);
    if (!bytes) {
        qCDebug(logPlatform) << "No picture tags read from" << url.path() << ": the file can't be read";
        return std::nullopt;
    }
    try {
        const auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(bytes->constData()),
                                                     static_cast<long>(bytes->size()));
        image->readMetadata();
        const Exiv2::ExifData &exif = image->exifData();
        QHash<QString, Value> found;
        for (const QString &key : keys) {
            const auto datum = exif.findKey(Exiv2::ExifKey(key.toStdString()));
            if (datum != exif.end())
                found.insert(key, valueOf(*datum));
        }
        return found;
    } catch (const std::exception &error) {
        qCDebug(logPlatform) << "No picture tags read from" << url.path() << ":" << error.what();
        return std::nullopt;
    }
}

} // namespace pellam::PictureTags
