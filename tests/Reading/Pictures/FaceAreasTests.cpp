// Face areas of pictures with drawn faces: how many, and what share of the picture each covers.
#include "Reading/Pictures/FaceAreas.h"
#include "Support/DrawnFace.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>

using namespace pellam;

namespace {

QImage pictureWith(const QSize &size, const QList<QRectF> &faces)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(110, 110, 110));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QRectF &face : faces)
        test::drawFace(painter, face);
    return picture;
}

} // namespace

TEST(FaceAreas, SharesOfThePicture)
{
    const struct
    {
        const char *what;
        QSize size;
        QList<QRectF> faces;
    } rows[] = {
        {"no face", {640, 480}, {}},
        {"one face", {640, 480}, {QRectF(240, 120, 160, 200)}},
        {"two faces", {800, 480}, {QRectF(100, 120, 160, 200), QRectF(520, 140, 150, 190)}},
        {"a face filling much of the picture", {400, 400}, {QRectF(80, 40, 240, 300)}},
        {"a large picture is searched scaled down", {3000, 2000}, {QRectF(1200, 600, 500, 620)}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const QList<double> areas = FaceAreas::of(pictureWith(row.size, row.faces));
        ASSERT_EQ(areas.size(), row.faces.size());
        QList<double> drawn;
        for (const QRectF &face : row.faces)
            drawn.append(face.width() * face.height() / (row.size.width() * row.size.height()));
        QList<double> found = areas;
        std::sort(drawn.begin(), drawn.end());
        std::sort(found.begin(), found.end());
        for (qsizetype face = 0; face < found.size(); ++face) {
            // The detector's box is a square around the face: near the drawn oval's box, not the same.
            EXPECT_GT(found[face], 0.5 * drawn[face]);
            EXPECT_LT(found[face], 2 * drawn[face]);
        }
    }
}

TEST(FaceAreas, NullPictureHasNoFaces)
{
    EXPECT_TRUE(FaceAreas::of(QImage()).isEmpty());
}
