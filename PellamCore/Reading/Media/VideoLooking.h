// Looking at a video: frames sampled evenly through it, measured on tiny grey copies, and the frames worth it read for
// text, labels and faces through the picture services.
#pragma once

#include "Foundation/FileUrl.h"
#include "Reading/Pictures/PictureServices.h"
#include "Records/FileContent.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QStringList>

#include <optional>

// No state: any thread with an event loop may await these, for many videos at once. Frames are decoded on the parser
// pool; the readings go through the services' lanes with their time limits. None fails: what can't be decoded or
// read is left out.
// The media plug-in's own (Occasions/MediaCalls.h): only its code, and tests that link it, may call these.
namespace pellam::VideoReader {

// What was seen in one frame.
struct FrameLook
{
    bool close = false;               // one of the picked frames: read closely
    std::optional<QStringList> lines; // absent only when a close look's text reading gave no answer
    QStringList labels;               // up to four, close looks only
    QList<double> faces;              // the share of the frame each face covers, close looks only

    friend bool operator==(const FrameLook &, const FrameLook &) = default;
};

// A record in which only `stillness`, `goodFrames`, `wordsMissed`, `text`, `imageLabels`, `faceCount` and
// `largestFace` mean anything. Samples 9 to 15 frames of the video at `url` (`seconds` long), picks up to three good,
// sharp and distinct ones for a close look and gives every other good frame a quick text reading. The text is the
// lines seen, each once whatever its letter case, in frame order, joined by line breaks; untidied.
QCoro::Task<FileContent> look(FileUrl at, double seconds, PictureServices services = PictureServices::standard());

// A close look reads the lines carefully, the labels (above 0.35 sure, the first four) and the faces, at once; a
// quick look only reads the lines quickly, and no answer counts as no lines.
QCoro::Task<FrameLook> lookClosely(QImage at, bool close, PictureServices services = PictureServices::standard());

} // namespace pellam::VideoReader
