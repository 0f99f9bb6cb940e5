// Where a screen test draws its pictures for a reviewer to look at.
#pragma once

#include <QList>
#include <QString>

class QImage;
class QQuickWindow;

namespace pellam {
class EnvironmentValues;
}

namespace pellam::test {

// $PELLAM_GALLERY_DIR when set, else the gallery folder of the test build; made when missing.
QString galleryFolder();

// Draws `window` in the light look and then the dark one (set on `environment`) and saves <stem>-light.png and
// <stem>-dark.png in the gallery folder. A frame that doesn't come within 10 seconds, or a picture that can't be taken
// or saved, fails the test. With `pictures`, the two pictures are appended to it, light first. Main thread only.
void drawInBothLooks(QQuickWindow &window, EnvironmentValues &environment, const QString &stem,
                     QList<QImage> *pictures = nullptr);

} // namespace pellam::test
