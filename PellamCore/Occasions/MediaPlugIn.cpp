// The media plug-in's entry: its table, which reaches the plug-in's own definitions of the calls.
#include "Occasions/MediaCalls.h"

#include "Platform/MediaFile.h"
#include "Platform/VideoFile.h"
#include "Reading/Media/MediaDuration.h"
#include "Reading/Media/SoundReader.h"

// Hands out the table MediaCalls.cpp looks up by name, so this function's name must equal
// MediaCalls::entry, which extern "C" keeps unmangled.
extern "C" Q_DECL_EXPORT const void *quilloryMedia()
{
    using namespace pellam;
    // Static, so the pointer stays valid after the return.
    static constexpr MediaCalls table{
        .tags = &MediaFile::tags,
        .storedPixels = &VideoFile::storedPixels,
        .decode = &VideoFrames::decode,
        .duration = &MediaDuration::load,
        .listen = &SoundReader::listen,
        .segments = &SpeechReader::segments,
        .unclear = &SpeechReader::unclear,
        .read = &VideoReader::read,
        .unopenable = &VideoReader::unopenable,
        .frames = &VideoReader::frames,
        .openFilm = &FilmWriter::open,
        .languages = &SpeechLanguages::all,
        .download = &SpeechLanguages::download,
    };
    // Returned untyped: both sides must be built with the same MediaCalls layout.
    return &table;
}
