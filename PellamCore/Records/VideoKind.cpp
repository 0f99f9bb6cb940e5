// The video kinds and their folder names.
#include "Records/VideoKind.h"

namespace pellam {
namespace {

struct VideoKindRow
{
    const char *raw;
    const char *folder; // nullptr: no folder of its own
};

constexpr std::array<VideoKindRow, VideoKind::count> videoKindRows{{
    {"camera", "Camera clips"},
    {"screenRecording", "Screen recordings"},
    {"meeting", "Meetings & talks"},
    {"social", "Reels & clips"},
    {"music", "Music videos"},
    {"film", "Films & shows"},
    {"tutorial", "Tutorials & how-tos"},
    {"gameplay", "Gameplay"},
    {"other", nullptr},
}};

} // namespace

const char *VideoKind::rawName(Value value)
{
    return videoKindRows[value].raw;
}

std::optional<QString> VideoKind::folderName() const
{
    if (!videoKindRows[m_value].folder)
        return std::nullopt;
    return QString::fromLatin1(videoKindRows[m_value].folder);
}

} // namespace pellam
