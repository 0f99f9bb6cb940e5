// Reads a video file into a content record: its playing time and picture shape, then at once when and where it was
// taken, its own metadata, its subtitles, a look at sampled frames and what its sound track holds.
#pragma once

#include "Foundation/FileUrl.h"
#include "Reading/Pictures/PictureServices.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"

#include <QCoroTask>
#include <QImage>
#include <QList>

#include <stdexcept>

// No state: any thread with an event loop may await these, for many files at once; FFmpeg reads each file on the
// parser pool, and the frames are read through the services' lanes.
// Held by the media plug-in (Occasions/MediaCalls.h), whose table the engine calls these through.
namespace pellam::VideoReader {

// FFmpeg could not open the file as media.
class NoDuration : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The video's record: `duration`, `pictureSize` (upright), then five readings run at once and merged: the capture
// date and place; the title, note, artist, camera, software and chapters (the title as stored: the caller cleans
// it); the subtitles; the frames (stillness, picked frames, text, labels, faces, missed words; the text untidied);
// the sounds, when the file has a sound track. A file whose playing time is unknown, zero, negative or not finite
// gives the empty record. Fails with NoDuration when FFmpeg can't open the file; the caller then reads it with
// unopenable().
QCoro::Task<FileContent> read(FileFacts facts, PictureServices services = PictureServices::standard());

// The record of a video FFmpeg can't open: `unopenable` set, and the text, labels and faces of its thumbnail in the
// freedesktop thumbnail cache when there is a fresh one. Never fails.
QCoro::Task<FileContent> unopenable(FileFacts facts, PictureServices services = PictureServices::standard());

// The pictures of the video at `url` shown at `times` (seconds), each at most `longestSide` on its longest side and
// upright, in the order of the times; a time that can't be decoded is left out. Never fails.
QCoro::Task<QList<QImage>> frames(FileUrl of, QList<double> at, int longestSide);

} // namespace pellam::VideoReader
