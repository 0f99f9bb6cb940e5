// Icons are drawn once per extension at a large size and scaled down for each use.
#include "Look/FileIcon.h"

#include "Look/Symbols.h"

#include <QHash>
#include <QIcon>
#include <QMimeDatabase>

#include <mutex>

namespace pellam::FileIcon {
namespace {

constexpr int iconPixels = 256;

// A type's icon, and whether it came from the icon theme rather than the look's document symbol.
struct TypeIcon
{
    QImage image;
    bool themed = false;
};

std::mutex lock;
QHash<QString, TypeIcon> icons; // lower-cased extension → icon of iconPixels

// The first name of the type's icon, its generic icon or the icon of any file that the theme holds; empty when it
// holds none (as on a desktop without an icon theme).
QString themeIconName(const QString &extension)
{
    const QMimeDatabase database;
    const QMimeType type =
        extension.isEmpty() ? database.mimeTypeForName(QStringLiteral("application/octet-stream"))
                            : database.mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    for (const QString &name : {type.iconName(), type.genericIconName(), QStringLiteral("unknown"),
                                QStringLiteral("application-octet-stream")}) {
        if (QIcon::hasThemeIcon(name))
            return name;
    }
    return {};
}

TypeIcon drawIcon(const QString &extension)
{
    // A theme icon that cannot be drawn (an SVG without Qt's SVG icon engine) counts as none.
    if (const QString name = themeIconName(extension); !name.isEmpty()) {
        if (QImage icon = QIcon::fromTheme(name).pixmap(iconPixels, iconPixels).toImage(); !icon.isNull())
            return {icon, true};
    }
    return {Symbols::image(u"doc", iconPixels, QColor(0x8E, 0x8E, 0x93)), false};
}

// Drawn on first use of each extension, from any thread.
TypeIcon typeIcon(const FileUrl &url)
{
    const QString key = url.pathExtension().toLower();
    {
        std::lock_guard guard(lock);
        if (const auto known = icons.constFind(key); known != icons.cend())
            return *known;
    }
    TypeIcon icon = drawIcon(key);
    std::lock_guard guard(lock);
    icons.insert(key, icon);
    return icon;
}

} // namespace

QImage image(const FileUrl &url, int pixels)
{
    const QImage icon = typeIcon(url).image;
    if (icon.width() == pixels)
        return icon;
    return icon.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool themed(const FileUrl &url)
{
    return typeIcon(url).themed;
}

QString source(const FileUrl &url)
{
    return QStringLiteral("image://%1/.%2").arg(QLatin1StringView(FileIconProvider::name), url.pathExtension());
}

} // namespace pellam::FileIcon

namespace pellam {

QImage FileIconProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const int side = std::max({requestedSize.width(), requestedSize.height(), 64});
    // The id is "." and the extension; the file name only carries it.
    const QImage icon = FileIcon::image(FileUrl::fromPath(QStringLiteral("/x") + id), side);
    if (size)
        *size = icon.size();
    return icon;
}

} // namespace pellam
