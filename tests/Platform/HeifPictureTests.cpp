// HEIC pictures and the pixel budget: a grid's canvas, not the size its handle claims, is what libheif would make.
#include "Platform/HeifPicture.h"

#include <libheif/heif.h>

#include <QtEndian>

#include <gtest/gtest.h>

#include <optional>

namespace {

QByteArray box(const char *type, const QByteArray &body)
{
    QByteArray bytes(8, '\0');
    qToBigEndian(quint32(8 + body.size()), bytes.data());
    std::memcpy(bytes.data() + 4, type, 4);
    return bytes + body;
}

QByteArray fullBox(const char *type, quint8 version, quint32 flags, const QByteArray &body)
{
    QByteArray head(4, '\0');
    qToBigEndian(quint32(version) << 24 | flags, head.data());
    return box(type, head + body);
}

template <typename T> QByteArray big(T value)
{
    QByteArray bytes(sizeof(T), '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The body of the first box of `type` in `boxes`, looking into the containers a one-picture HEIC file has.
std::optional<QByteArray> find(const QByteArray &boxes, const QByteArray &type)
{
    for (qsizetype at = 0; at + 8 <= boxes.size();) {
        const qsizetype size = qFromBigEndian<quint32>(boxes.constData() + at);
        const QByteArray found = boxes.mid(at + 4, 4);
        const QByteArray body = boxes.mid(at + 8, size - 8);
        if (found == type)
            return body;
        const qsizetype skip = found == "meta" ? 4 : 0;
        if (found == "meta" || found == "iprp" || found == "ipco") {
            if (auto inner = find(body.mid(skip), type))
                return inner;
        }
        if (size < 8)
            break;
        at += size;
    }
    return std::nullopt;
}

struct Tile
{
    QByteArray hvcC; // the whole decoder configuration box
    QByteArray coded;
};

// A grey 64 × 64 picture coded by libheif's HEVC encoder; nothing when it has none.
std::optional<Tile> codedTile()
{
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_image *image = nullptr;
    QByteArray file;
    bool made =
        heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
        heif_image_create(64, 64, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code == heif_error_Ok &&
        heif_image_add_plane(image, heif_channel_interleaved, 64, 64, 8).code == heif_error_Ok;
    if (made) {
        int stride = 0;
        std::memset(heif_image_get_plane(image, heif_channel_interleaved, &stride), 0x80, size_t(stride) * 64);
        heif_writer writer{1, [](heif_context *, const void *data, size_t size, void *into) {
                               static_cast<QByteArray *>(into)->append(static_cast<const char *>(data),
                                                                       qsizetype(size));
                               return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                           }};
        made = heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok &&
               heif_context_write(context, &writer, &file).code == heif_error_Ok;
    }
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    const std::optional<QByteArray> hvcC = find(file, "hvcC"), coded = find(file, "mdat");
    if (!made || !hvcC || !coded)
        return std::nullopt;
    return Tile{box("hvcC", *hvcC), *coded};
}

struct Grid
{
    QSize claimed; // the grid item's own size property
    QSize canvas;  // the size in the grid's data, which libheif decodes to
    int rows = 1;
    int columns = 1;
};

// A HEIC file whose primary item is a grid of rows × columns copies of `tile`, built box by box.
QByteArray gridFile(const Tile &tile, const Grid &grid)
{
    const int tiles = grid.rows * grid.columns;
    const auto entry = [](quint16 id, const char *type, quint32 flags) {
        return fullBox("infe", 2, flags, big(id) + big(quint16(0)) + QByteArray(type, 4) + QByteArray(1, '\0'));
    };
    const auto size = [](QSize s) { return fullBox("ispe", 0, 0, big(quint32(s.width())) + big(quint32(s.height()))); };
    QByteArray references = big(quint16(1)) + big(quint16(tiles));
    for (int i = 0; i < tiles; ++i)
        references += big(quint16(2));
    const QByteArray layout = big(quint8(0)) + big(quint8(1)) + big(quint8(grid.rows - 1)) +
                              big(quint8(grid.columns - 1)) + big(quint32(grid.canvas.width())) +
                              big(quint32(grid.canvas.height()));
    const QByteArray properties =
        box("iprp", box("ipco", tile.hvcC + size({64, 64}) + size(grid.claimed)) +
                        fullBox("ipma", 0, 0,
                                big(quint32(2)) + big(quint16(1)) + big(quint8(1)) + big(quint8(3)) + big(quint16(2)) +
                                    big(quint8(2)) + big(quint8(0x81)) + big(quint8(2))));
    const auto meta = [&](quint32 tileAt) {
        const QByteArray locations = fullBox(
            "iloc", 1, 0,
            big(quint8(0x44)) + big(quint8(0)) + big(quint16(2)) + big(quint16(1)) + big(quint16(1)) + big(quint16(0)) +
                big(quint16(1)) + big(quint32(0)) + big(quint32(layout.size())) + big(quint16(2)) + big(quint16(0)) +
                big(quint16(0)) + big(quint16(1)) + big(tileAt) + big(quint32(tile.coded.size())));
        return fullBox("meta", 0, 0,
                       fullBox("hdlr", 0, 0, big(quint32(0)) + "pict" + QByteArray(13, '\0')) +
                           fullBox("pitm", 0, 0, big(quint16(1))) + locations +
                           fullBox("iinf", 0, 0, big(quint16(2)) + entry(1, "grid", 0) + entry(2, "hvc1", 1)) +
                           fullBox("iref", 0, 0, box("dimg", references)) + properties + box("idat", layout));
    };
    const QByteArray type = box("ftyp", QByteArray("heic") + big(quint32(0)) + "mif1heic");
    const quint32 tileAt = quint32(type.size() + meta(0).size() + 8);
    return type + meta(tileAt) + box("mdat", tile.coded);
}

} // namespace

// libheif decodes a grid to the canvas in its data whatever size the item claims: a small file can ask for gigabytes.
TEST(HeifPictureTest, AGridIsMeasuredByItsCanvas)
{
    const std::optional<Tile> tile = codedTile();
    if (!tile)
        GTEST_SKIP() << "this libheif has no HEVC encoder";
    struct Case
    {
        Grid grid;
        qint64 mostPixels;
        QSize decoded; // invalid: refused
    };
    const QList<Case> cases{
        {{{128, 128}, {128, 128}, 2, 2}, 1'000'000, {128, 128}},
        {{{64, 64}, {2000, 2000}}, 5'000'000, {2000, 2000}},
        {{{64, 64}, {2000, 2000}}, 1'000'000, {}},
        {{{64, 64}, {32767, 32767}}, 100'000'000, {}},
        {{{64, 64}, {40000, 10}}, 100'000'000, {}},
    };
    for (const Case &c : cases) {
        const QByteArray file = gridFile(*tile, c.grid);
        ASSERT_TRUE(pellam::HeifPicture::isHeif(file));
        const QImage picture = pellam::HeifPicture::decode(file, c.mostPixels);
        EXPECT_EQ(picture.isNull() ? QSize() : picture.size(), c.decoded)
            << c.grid.canvas.width() << "×" << c.grid.canvas.height() << " within " << c.mostPixels;
    }
}

// The box walk gives up on a damaged file rather than reading past it: every cut of a grid file decodes to nothing.
TEST(HeifPictureTest, ACutGridDecodesToNothing)
{
    const std::optional<Tile> tile = codedTile();
    if (!tile)
        GTEST_SKIP() << "this libheif has no HEVC encoder";
    const QByteArray file = gridFile(*tile, {{128, 128}, {128, 128}, 2, 2});
    for (qsizetype length = 0; length < file.size(); ++length)
        EXPECT_TRUE(pellam::HeifPicture::decode(file.first(length), 1'000'000).isNull()) << length;
}

// The engine tells HEIF files without libheif: it must tell exactly those libheif's own check calls readable.
TEST(HeifPictureTest, TellsTheFilesLibheifReads)
{
    QList<QByteArray> heads;
    for (const char *brand : {"heic", "heix", "hevc", "heim", "heis", "mif1", "msf1", "avif", "avis", "jpeg", "isom",
                              "mp41", "HEIC", "hei"})
        heads.append(box("ftyp", QByteArray(brand) + big(quint32(0)) + "mif1heic"));
    heads.append(box("ftyq", QByteArray("heic") + big(quint32(0))));
    heads.append(box("free", QByteArray()) + box("ftyp", QByteArray("heic") + big(quint32(0))));
    const QByteArray heic = heads.first();
    for (qsizetype length : {0, 8, 11, 12})
        heads.append(heic.first(length));
    for (const QByteArray &head : heads) {
        const bool readable = heif_check_filetype(reinterpret_cast<const uint8_t *>(head.constData()),
                                                  int(head.size())) == heif_filetype_yes_supported;
        EXPECT_EQ(pellam::HeifPicture::isHeif(head), readable) << head.toHex().toStdString();
    }
}
