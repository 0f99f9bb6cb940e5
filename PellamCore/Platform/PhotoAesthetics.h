// How good a photo looks (sharpness, exposure, contrast, noise and faces), and whether it is a utility picture.
#pragma once

#include <QImage>

#include <optional>

namespace pellam {

// A plain value. Scores run from -1 (a photo nobody would keep) to 1 (a sharp, well exposed photo of faces).
struct PhotoAesthetics
{
    float overall = 0;
    // A picture of a screen, a document or a flat drawing rather than a photo worth keeping for itself.
    bool utility = false;

    // The measures of a decoded picture; nothing for a null or empty one. Blocking (tens of milliseconds: the face
    // search dominates); any thread may call, several at once. Faces count only where the face cascade is installed.
    // Measured by the vision plug-in (Platform/VisionPlugIn.h); nothing without it.
    static std::optional<PhotoAesthetics> of(const QImage &picture);

    friend bool operator==(const PhotoAesthetics &, const PhotoAesthetics &) = default;
};

} // namespace pellam
