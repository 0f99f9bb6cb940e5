// What sort of video a file is, from its name, where it came from and what reading found in it.
#pragma once

#include "Records/FileContent.h"
#include "Records/VideoKind.h"

#include <QString>
#include <QStringList>

// Pure functions; any thread may call them at once. A fixed ladder of rules, tried in order: the first that applies
// decides, with no scoring and no state.
namespace pellam::VideoKindRules {

// The kind and whether the rule that decided it is a sure one.
struct Answer
{
    VideoKind kind = VideoKind::other;
    bool certain = false;

    friend bool operator==(const Answer &, const Answer &) = default;
};

// The word lists, lower case, in the order they are tested: names of games and game videos (20), of teaching
// videos (7), of screen recorders (14), of meetings and lessons (15) and of music releases (7).
const QStringList &gameWords();
const QStringList &tutorialWords();
const QStringList &screenWords();
const QStringList &meetingWords();
const QStringList &musicWords();
// Host names of social sites, their content servers and video-download sites (26), lower case.
const QStringList &socialSites();
// Release marks of films and series: episode numbers, resolutions, codecs and rip sources.
const QString &filmPattern();
// Names given by phones, drones and cameras.
const QString &cameraNamePattern();
// Names given by messaging apps, social apps and download sites.
const QString &socialNamePattern();

// `name` is the file's base name without extension, `origins` the hosts it was downloaded from, `screenCapture` the
// system's screen-capture mark. Reads the content's software, duration, sounds, camera, artist, taken, latitude,
// stillness, faceCount, imageLabels and pictureSize. Never fails.
Answer kind(const QString &name, const QStringList &origins, const FileContent &content, bool screenCapture);

} // namespace pellam::VideoKindRules
