// Where a screen test draws its pictures for a reviewer to look at.
#pragma once

#include <QDir>
#include <QString>

namespace pellam::test {

// $PELLAM_GALLERY_DIR when set, else the gallery folder of the test build; made when missing.
inline QString galleryFolder()
{
    QString folder = qEnvironmentVariable("PELLAM_GALLERY_DIR");
    if (folder.isEmpty())
        folder = QStringLiteral(PELLAM_TEST_GALLERY);
    QDir().mkpath(folder);
    return folder;
}

} // namespace pellam::test
