// A picture of print cleaned for text recognition: grey, shadows divided out, contrast stretched, straightened by
// the skew of its lines, and enlarged when its text is small; or made black and white, faint print solid.
#pragma once

#include <QImage>

// Pure functions over OpenCV; any thread may call them at once. None throws: a picture OpenCV can't work on comes
// back unchanged (see cleaned()). They run in the vision plug-in (Platform/VisionPlugIn.h): without it the copies are
// null pictures. skew() is defined in the plug-in alone: a program that calls it links QuilloryVision.
namespace pellam::PrintCleaning {

// The turn that levels the text lines of `picture`, in degrees counter-clockwise, between -6 and 6 in quarter steps;
// 0 when they lean less than half a degree or there is no ink to tell by.
double skew(const QImage &picture);

// A grey copy of `picture` for reading: the paper's light (shadows, fading) divided out so the paper is white, the
// ink stretched to black, levelled by the turn skew() finds, and enlarged `scale` times (1 to 3; values outside are
// clamped). `lineHeight` is the usual height of a text line in pixels of `picture`: it sizes the light's estimate. Null
// for a null picture.
QImage cleaned(const QImage &picture, double scale, double lineHeight);

// A black-and-white copy of `picture`: each pixel is ink when it is darker than the paper around it, so faint print
// comes out as solid as dark print and a grey shadow as white paper. Null for a null picture.
QImage blackAndWhite(const QImage &picture);

// A grey copy of `picture` enlarged `scale` times (1 to 3; values outside are clamped) by a sharp filter and nothing
// else: small print as it is, only larger. Null for a null picture.
QImage enlarged(const QImage &picture, double scale);

} // namespace pellam::PrintCleaning
