// The pure half of the thumbnail cache: the kind of a file, the blank test and the drawing of one tile.
#include "Look/AlphaBlur.h"
#include "Look/Symbols.h"
#include "Look/Thumbnails.h"

#include "Records/ContentType.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <initializer_list>

namespace pellam {
namespace {

// The kinds a tile tells apart, first match wins; each is the types it takes and the symbol of its plain tiles.
struct KindRow
{
    const char *glyph;
    // Full MIME names. The lists behind these braces live as long as the static table, so the rows
    // may hold them without owning a copy.
    std::initializer_list<const char *> types;
};

// Order matters. "text/plain" stands last so that a source or CSV type that also counts as plain
// text is taken by its own row first. Each glyph here needs a row in the symbol table, or its tile
// can't be drawn.
const KindRow kindRows[] = {
    {"doc.richtext", {"application/pdf"}},
    {"tablecells",
     {"text/csv", "text/tab-separated-values", "application/vnd.ms-excel",
      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
      "application/vnd.oasis.opendocument.spreadsheet", "application/x-iwork-numbers-sffnumbers"}},
    {"rectangle.on.rectangle",
     {"application/vnd.ms-powerpoint", "application/vnd.openxmlformats-officedocument.presentationml.presentation",
      "application/vnd.oasis.opendocument.presentation", "application/x-iwork-keynote-sffkey"}},
    {"chevron.left.forwardslash.chevron.right",
     {"application/json",
      "application/xml",
      "text/x-csrc",
      "text/x-chdr",
      "text/x-c++src",
      "text/x-c++hdr",
      "text/x-objcsrc",
      "text/x-java",
      "text/x-python",
      "text/x-python3",
      "text/x-ruby",
      "text/x-rust",
      "text/x-go",
      "text/x-swift",
      "text/x-perl",
      "application/x-perl",
      "application/x-php",
      "application/x-shellscript",
      "application/javascript",
      "text/javascript",
      "application/x-ruby",
      "text/css",
      "application/sql"}},
    {"doc.text", {"text/plain"}},
};

struct ColorRow
{
    const char *glyph; // nullptr: every other symbol
    // Written as 0xRRGGBB. QColor::fromRgb ignores the missing alpha and makes the colours opaque.
    quint32 fillLight, fillDark, tintLight, tintDark;
};

// The nullptr row must stay last: forGlyph() has no other bound, and rows after it would never be
// reached.
constexpr ColorRow colorRows[] = {
    {"tablecells", 0xE6EFE7, 0x24302A, 0x3E6B4E, 0xA9D3B5},
    {"rectangle.on.rectangle", 0xF6E8DD, 0x33291F, 0x8A5A33, 0xE8BE97},
    {"chevron.left.forwardslash.chevron.right", 0xE9E7EA, 0x2A292C, 0x4A4650, 0xC9C4CF},
    {nullptr, 0xF1E8D8, 0x2E2820, 0x8E561F, 0xE2B47A},
};

// Goes by the name alone and never opens the file. "PDF" is lowered to "pdf", gives
// application/pdf and so "doc.richtext"; an extension without a kind ends as "doc".
QString glyphForExtension(const QString &extension)
{
    const ContentType type = ContentType::forExtension(extension.toLower());
    if (type == ContentType::data())
        return QStringLiteral("doc");
    for (const KindRow &row : kindRows) {
        for (const char *name : row.types) {
            if (type.conforms(ContentType(QString::fromLatin1(name))))
                return QString::fromLatin1(row.glyph);
        }
    }
    return QStringLiteral("doc");
}

// Paints the card's shape on a layer of the device's full size, blurs it there and lays it down at
// the origin. This expects a painter without a transform, and no clip yet, since the shadow
// reaches beyond the card.
void drawShadow(QPainter &painter, const QRectF &card, double radius, double offset, double blur, double opacity)
{
    QImage shadow(painter.device()->width(), painter.device()->height(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        // The block ends this painter before blurAlpha() works on the pixels. The shape is black,
        // whose premultiplied colour is 0 at any alpha, so blurring the alpha alone leaves valid
        // pixels.
        QPainter shape(&shadow);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.setPen(Qt::NoPen);
        shape.setBrush(QColor::fromRgbF(0, 0, 0, float(opacity)));
        shape.drawRoundedRect(card.translated(0, offset), radius, radius);
    }
    blurAlpha(shadow, blur / 2);
    painter.drawImage(0, 0, shadow);
}

// The plain file's symbol, tinted, on its kind's fill; false when the symbol can't be drawn.
bool drawGlyph(QPainter &painter, const QRectF &inner, const QString &glyph, const QString &extension, bool dark)
{
    // For a 96-pixel tile the inner side is 82.56, and 0.46 of it rounds to 38.
    const int side = int(std::lround(0.46 * std::min(inner.width(), inner.height())));
    const QImage symbol = Symbols::image(glyph, side, Qt::white);
    // Checked before anything is painted, so bake() can still draw the picture on an untouched
    // card.
    if (symbol.isNull())
        return false;
    // The colours follow the file's extension, not the symbol drawn.
    const TileColors colors = TileColors::forGlyph(glyphForExtension(extension), dark);
    painter.fillRect(inner, colors.fill);
    // Only the symbol's own shape takes the tint.
    QImage layer(symbol.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter tint(&layer);
        tint.drawImage(0, 0, symbol);
        // SourceIn keeps the new colour only as far as the layer is already opaque: an edge pixel
        // of alpha 0.5 ends at 0.45 with the 0.9 tint, and empty pixels stay empty.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        QColor color = colors.tint;
        color.setAlphaF(0.9f);
        tint.fillRect(layer.rect(), color);
    }
    const QRectF place(inner.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side));
    painter.drawImage(place, layer);
    return true;
}

void drawPicture(QPainter &painter, const QRectF &inner, const QImage &picture)
{
    // The larger ratio fills the square without distortion. A 200 by 100 picture in 82.56 takes
    // 0.8256 and becomes 165.12 wide; the overhang is cut by the clip set in bake(). The picture
    // must not be null, as its sides are divisors.
    const double scale = std::max(inner.width() / picture.width(), inner.height() / picture.height());
    const QSizeF size(picture.width() * scale, picture.height() * scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(inner.center() - QPointF(size.width() / 2, size.height() / 2), size), picture);
}

} // namespace

TileColors TileColors::forGlyph(QStringView glyph, bool dark)
{
    const ColorRow *row = std::begin(colorRows);
    while (row->glyph != nullptr && glyph != QLatin1StringView(row->glyph))
        ++row; // the last row takes every other symbol
    return {QColor::fromRgb(dark ? row->fillDark : row->fillLight),
            QColor::fromRgb(dark ? row->tintDark : row->tintLight)};
}

QString Thumbnails::glyph(const FileUrl &url)
{
    return glyphForExtension(url.pathExtension());
}

// Shrinks the picture to 24 by 24 and counts near-white cells. With a threshold of 0.975, 562 of
// the 576 must be white, so 15 darker cells make it a picture worth showing.
bool Thumbnails::isAllButBlank(const QImage &picture, double threshold)
{
    if (picture.isNull())
        return false;
    constexpr int side = 24;
    QImage bitmap(side, side, QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        return false;
    // White beneath the picture makes its transparent parts count as blank.
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, side, side), picture);
    }
    int white = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QColor color = bitmap.pixelColor(x, y);
            white += color.red() > 232 && color.green() > 232 && color.blue() > 232;
        }
    }
    return double(white) / (side * side) > threshold;
}

// Paints from back to front: shadow, card, then the symbol or picture inside a rounded clip. A
// symbol that can't be drawn gives way to the picture; with neither, the bare card is returned.
QImage Thumbnails::bake(const QImage &picture, bool dark, const std::optional<QString> &glyph,
                        const std::optional<QString> &glyphExtension, int pixels)
{
    const double p = pixels;
    const double margin = 0.14 * p;
    // The margin leaves room for the shadow: 96 pixels give 13.44 on each side and a canvas of
    // 122.
    const int canvas = int(p + 2 * margin);
    QImage bitmap(canvas, canvas, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return {};
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(margin, margin, p, p);
    drawShadow(painter, card, 0.2 * p, 0.05 * p, 0.09 * p, dark ? 0.45 : 0.16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? QColor::fromRgbF(0.149f, 0.137f, 0.122f) : QColor::fromRgbF(0.984f, 0.976f, 0.957f));
    painter.drawRoundedRect(card, 0.2 * p, 0.2 * p);
    const double inset = 0.07 * p;
    const QRectF inner = card.adjusted(inset, inset, -inset, -inset);
    QPainterPath clip;
    clip.addRoundedRect(inner, 0.7 * 0.2 * p, 0.7 * 0.2 * p);
    // Set only now, because the shadow and the card lie partly outside it. It also rounds the
    // corners of drawGlyph()'s square fill.
    painter.setClipPath(clip);
    const bool drewGlyph =
        glyph && drawGlyph(painter, inner, *glyph, glyphExtension.value_or(QStringLiteral("txt")), dark);
    if (!drewGlyph && !picture.isNull())
        drawPicture(painter, inner, picture);
    // Ends painting so that no painter is active on the bitmap when it is returned.
    painter.end();
    return bitmap;
}

} // namespace pellam
