// Face areas of pictures with drawn faces: how many, and what share of the picture each covers.
#include "Reading/Pictures/FaceAreas.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>

using namespace pellam;

namespace {

// A plain frontal face as the face cascade knows one: a lit oval with dark brows, eyes, nostrils and mouth.
void drawFace(QPainter &painter, const QRectF &box)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(225, 190, 165));
    painter.drawEllipse(box);
    const auto part = [&box](double x, double y, double w, double h) {
        return QRectF(box.x() + x * box.width(), box.y() + y * box.height(), w * box.width(), h * box.height());
    };
    painter.setBrush(QColor(60, 40, 30));
    painter.drawRect(part(0.2, 0.28, 0.22, 0.05));
    painter.drawRect(part(0.58, 0.28, 0.22, 0.05));
    painter.drawEllipse(part(0.24, 0.37, 0.16, 0.08));
    painter.drawEllipse(part(0.60, 0.37, 0.16, 0.08));
    painter.setBrush(QColor(170, 130, 110));
    painter.drawRect(part(0.46, 0.42, 0.08, 0.2));
    painter.setBrush(QColor(90, 50, 45));
    painter.drawEllipse(part(0.4, 0.6, 0.08, 0.04));
    painter.drawEllipse(part(0.52, 0.6, 0.08, 0.04));
    painter.drawRoundedRect(part(0.3, 0.72, 0.4, 0.07), 4, 4);
}

QImage pictureWith(const QSize &size, const QList<QRectF> &faces)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(110, 110, 110));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QRectF &face : faces)
        drawFace(painter, face);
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
