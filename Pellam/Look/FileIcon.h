// The icon of a file's type from the desktop's icon theme, made once per extension.
#pragma once

#include "Foundation/FileUrl.h"

#include <QImage>
#include <QQuickImageProvider>

namespace pellam {

// Any thread may call; a mutex guards the icon map, held only around its read and write, never while an icon is
// drawn. The map lives as long as the process. Never fails: a type the theme has no icon for gets the generic one,
// and with no icon theme at all, the look kit's document symbol.
namespace FileIcon {

// The icon of the file's type, `pixels` square, looked up by the lower-cased extension of `url`: the MIME type's
// icon, else its generic icon, else the theme's icon of any file ("unknown"), else the look's document symbol.
QImage image(const FileUrl &url, int pixels);

// Whether the icon theme gave the file's type one of those icons; when not, a tile draws the file's kind symbol in
// the look's colours instead. The icon is drawn once per extension, as image() draws it.
bool themed(const FileUrl &url);

// The image-provider address of the icon of `url`: "image://fileicon/" and the extension after a dot.
QString source(const FileUrl &url);

} // namespace FileIcon

// Serves FileIcon::image to QML as "image://fileicon/.<extension>". Qt Quick calls it on its image threads.
class FileIconProvider : public QQuickImageProvider
{
public:
    static constexpr const char *name = "fileicon";

    FileIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

} // namespace pellam
