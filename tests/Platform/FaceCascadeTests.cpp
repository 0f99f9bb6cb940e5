// The installed Haar cascade of faces: loading it, and refusing what is no cascade.
#include "Platform/FaceCascade.h"

#include "Support/TempFolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

// Runs the face search with the installed cascade and with unusable ones, keeping apart a search
// that finds no face, which gives an empty list, and one that can't run, which gives no value.
TEST(FaceCascade, StandardCascadeIsInstalled)
{
    EXPECT_TRUE(QFileInfo(FaceCascade::standardCascade()).isFile()) << FaceCascade::standardCascade().toStdString();
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::gray);
    EXPECT_EQ(FaceCascade::find(blank), QList<QRectF>{});
    EXPECT_EQ(FaceCascade::find(QImage()), QList<QRectF>{});
}

TEST(FaceCascade, WhatIsNoCascadeFindsNothing)
{
    const test::TempFolder folder;
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Missing, cut short, empty and a folder: each must end in no value, not in an empty list.
    for (const QString &path : {folder.filePath(u"missing.xml"_s), folder.write(u"broken.xml"_s, "<opencv_storage>"),
                                folder.write(u"empty.xml"_s), folder.path()})
        EXPECT_FALSE(FaceCascade::find(picture, path).has_value()) << path.toStdString();
}
