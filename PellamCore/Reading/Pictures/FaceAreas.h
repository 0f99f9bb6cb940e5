// How much of a picture each face in it covers.
#pragma once

#include <QImage>
#include <QList>

#include <stdexcept>

// Any thread may call at once.
namespace pellam::FaceAreas {

// The face search could not run (the face cascade is not installed or failed).
class Unavailable : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One number per face found in `picture`, in the order found: its box's width times its height as fractions of the
// picture, that is the share of the picture the face covers (0 to 1). An empty list when there is no face.
// Throws Unavailable when the search could not run.
QList<double> of(const QImage &picture);

} // namespace pellam::FaceAreas
