// Reads a video file into a content record. For now only its duration; the real reading (metadata, subtitles,
// sampled frames looked at, sounds) comes later and replaces these bodies.
#pragma once

#include "Records/FileContent.h"
#include "Records/FileFacts.h"

#include "Foundation/FileUrl.h"

#include <QCoroTask>
#include <QImage>
#include <QList>

#include <stdexcept>

// Any thread with an event loop may call these at once; the file is read on the parser pool.
namespace pellam::VideoReader {

// The media framework could give no usable duration for the file.
class NoDuration : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The video's record with its duration. Fails with NoDuration when the duration can't be had; the caller then
// reads the file with unopenable().
QCoro::Task<FileContent> read(FileFacts facts);
// The record of a video the media framework can't open: `unopenable` set. Never fails.
QCoro::Task<FileContent> unopenable(FileFacts facts);

// The pictures of the video at `url` shown at `times` (seconds), each at most `longestSide` on its longest side and
// upright, in the order of the times; a time that can't be decoded is left out. Never fails.
QCoro::Task<QList<QImage>> frames(FileUrl of, QList<double> at, int longestSide);

} // namespace pellam::VideoReader
