// What kind of video a file is: nine kinds, each but `other` with a folder of its own.
#pragma once

#include "Foundation/EnumCases.h"

namespace pellam {

struct VideoKindCases
{
    // The stored form is the case name.
    enum Value : quint8 { camera, screenRecording, meeting, social, music, film, tutorial, gameplay, other };
};

class VideoKind : public EnumCases<VideoKind, VideoKindCases, 9>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);

    // Absent for `other`.
    std::optional<QString> folderName() const;
};

} // namespace pellam
