// The ladder of rules that tells a video's kind.
#include "Naming/VideoKindRules.h"

#include "Foundation/Logging.h"
#include "Foundation/Regex.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::VideoKindRules {

namespace {

// Bounds for kind(). The speech, music and stillness values are compared with what reading found,
// the lengths with the content's duration. A file that misses one bound passes on to the later
// rules, so moving a bound can also change what those rules receive.
constexpr double meetingSpeech = 0.2;
constexpr double meetingLength = 300;
constexpr double talkingSpeech = 0.35;
constexpr double filmLength = 900;
constexpr double songMusic = 0.3;
constexpr double longFilmLength = 2400;
constexpr double longFilmSpeech = 0.4;
constexpr double longFilmStillness = 0.7;
constexpr double talkStillness = 0.8;
constexpr double voiceOnlySpeech = 0.8;
constexpr double musicOnlyMusic = 0.7;
constexpr double musicOnlySpeech = 0.1;
constexpr double shortClipLength = 180;

// A plain, case-sensitive substring search: callers must lower-case the text first, and a word
// also counts inside a longer one, as "class" does in "classic".
bool containsAny(const QString &text, const QStringList &words)
{
    for (const QString &word : words) {
        if (text.contains(word))
            return true;
    }
    return false;
}

// Compiled once by each caller. A pattern that does not compile never matches, with one line in the log. Searched
// anywhere in the name as it is, neither lower-cased nor with its separators replaced.
Regex compiled(const QString &pattern)
{
    Regex expression(pattern);
    if (!expression.isValid())
        qCWarning(logNaming) << "video kind pattern skipped:" << expression.errorText();
    return expression;
}

bool filmMatch(const QString &name)
{
    // Built at the first call and then shared; C++ makes that initialisation safe when several
    // threads arrive together.
    static const Regex expression = compiled(filmPattern());
    return expression.contains(name);
}

bool cameraNameMatch(const QString &name)
{
    static const Regex expression = compiled(cameraNamePattern());
    return expression.contains(name);
}

bool socialNameMatch(const QString &name)
{
    static const Regex expression = compiled(socialNamePattern());
    return expression.contains(name);
}

bool fromSocialSite(const QStringList &origins, const QString &wordForm, const QString &name)
{
    for (const QString &origin : origins) {
        const QString host = origin.toLower();
        for (const QString &site : socialSites()) {
            if (host == site || host.endsWith(u'.' + site))
                return true;
        }
    }
    // The fixed phrases are tested on the form with spaces, so "WhatsApp-Video" counts too. The
    // pattern needs the raw name, because it relies on the hyphens and underscores that form has
    // lost.
    return wordForm.startsWith("whatsapp video"_L1) || wordForm.contains("snaptik"_L1) ||
           wordForm.contains("ssstik"_L1) || socialNameMatch(name);
}

} // namespace

const QStringList &gameWords()
{
    // kind() turns "_" and "-" in the name into spaces before testing, so entries in these word
    // lists must use spaces; one with a hyphen or underscore could not match a name.
    static const QStringList words{
        u"gameplay"_s,          u"let's play"_s, u"lets play"_s, u"speedrun"_s, u"playthrough"_s, u"minecraft"_s,
        u"fortnite"_s,          u"valorant"_s,   u"pubg"_s,      u"bgmi"_s,     u"free fire"_s,   u"call of duty"_s,
        u"warzone"_s,           u"gta v"_s,      u"gta 5"_s,     u"fifa"_s,     u"ea fc"_s,       u"apex legends"_s,
        u"league of legends"_s, u"roblox"_s};
    return words;
}

const QStringList &tutorialWords()
{
    // Tested after the game words, so "gta 5 walkthrough" is gameplay and not a tutorial.
    static const QStringList words{u"tutorial"_s,     u"how to"_s,      u"howto"_s,       u"walkthrough"_s,
                                   u"step by step"_s, u"masterclass"_s, u"crash course"_s};
    return words;
}

const QStringList &screenWords()
{
    // Also tested against the content's software, which is lower-cased but keeps its separators.
    static const QStringList words{
        u"screen recording"_s, u"screenrecording"_s, u"screen record"_s, u"screencast"_s,
        u"screen capture"_s,   u"screen rec"_s,      u"cleanshot"_s,     u"bettershot"_s,
        u"rpreplay"_s,         u"screenflow"_s,      u"loom"_s,          u"quicktime player"_s,
        u"obs studio"_s,       u"replaykit"_s};
    return words;
}

const QStringList &meetingWords()
{
    // A hit here never decides by itself: kind() also asks for enough speech or length.
    static const QStringList words{u"zoom"_s,      u"meeting"_s, u"webinar"_s, u"lecture"_s,     u"lesson"_s,
                                   u"class"_s,     u"seminar"_s, u"keynote"_s, u"standup"_s,     u"stand up"_s,
                                   u"interview"_s, u"gmt20"_s,   u"teams"_s,   u"google meet"_s, u"webex"_s};
    return words;
}

const QStringList &musicWords()
{
    static const QStringList words{u"official video"_s, u"official music"_s, u"music video"_s, u"lyric video"_s,
                                   u"lyrics"_s,         u"official audio"_s, u"remix"_s};
    return words;
}

// A short table of well-known hosts, chosen here, one line per service: its site and content servers, short-link
// domains where it has them, then three video-download sites.
const QStringList &socialSites()
{
    // clang-format off
    static const QStringList hosts{
        u"instagram.com"_s, u"cdninstagram.com"_s,
        u"tiktok.com"_s, u"tiktokcdn.com"_s,
        u"youtube.com"_s, u"youtu.be"_s, u"googlevideo.com"_s,
        u"facebook.com"_s, u"fbcdn.net"_s,
        u"x.com"_s, u"twitter.com"_s, u"twimg.com"_s,
        u"snapchat.com"_s,
        u"pinterest.com"_s, u"pinimg.com"_s,
        u"reddit.com"_s, u"redd.it"_s,
        u"linkedin.com"_s, u"licdn.com"_s,
        u"whatsapp.com"_s, u"whatsapp.net"_s,
        u"telegram.org"_s, u"t.me"_s,
        u"snaptik.app"_s, u"ssstik.io"_s, u"savefrom.net"_s,
    };
    // clang-format on
    return hosts;
}

const QString &filmPattern()
{
    // The word boundaries on both sides keep a mark from counting inside a longer run:
    // "Show.S01E02.1080p" matches, "1080p60" does not.
    static const QString pattern =
        uR"((?i)\b(s\d{1,2}e\d{1,3}|720p|1080p|2160p|4k|x264|x265|h\.?264|h\.?265|hevc|webrip|web-dl|bluray|brrip|hdrip|dvdrip|hdtv)\b)"_s;
    return pattern;
}

const QString &cameraNamePattern()
{
    // Anchored at the start, with a digit needed right after the prefix or its single separator:
    // "IMG_2041" matches, "img of 2041" does not.
    static const QString pattern = uR"((?i)^(vid|img|mov|pxl|mvi|dji|gopr|gh\d|dsc|mah|c\d{4})[_-]?\d)"_s;
    return pattern;
}

const QString &socialNamePattern()
{
    // Some names fit the camera pattern as well, such as "VID-20240101-WA0001", so kind() must try
    // the social rule before the camera name rule. The start anchor covers the first group alone;
    // the size form is tied to the end of the name, and the long number form may stand anywhere.
    static const QString pattern =
        uR"((?i)^(video-\d{4}-\d{2}-\d{2}-|video_\d{4}-\d{2}-\d{2}_|igexport|fb_video|snapchat-|vid-\d{8}-wa\d{4})|-video-\d{3,4}x\d{3,4}$|-\d{15,}-video)"_s;
    return pattern;
}

// The order carries meaning: names and recorded facts come first, and most guesses from sound,
// stillness and shape follow. A rule moved up takes files from those it passes.
Answer kind(const QString &name, const QStringList &origins, const FileContent &content, bool screenCapture)
{
    QString wordForm = name.toLower();
    wordForm.replace(u'_', u' ').replace(u'-', u' ');
    const QString softwareForm = content.software ? content.software->toLower() : QString();
    // A missing duration counts as 0, which fails the "at least" tests but passes the short clip
    // test at the end. Missing sounds likewise count as no speech and no music.
    const double length = content.duration.value_or(0);
    const double speech = content.sounds ? content.sounds->speech : 0;
    const double music = content.sounds ? content.sounds->music : 0;
    const bool meetingNamed = containsAny(wordForm, meetingWords());
    // Either one is enough: a video named "zoom" with speech 0.1 and length 400 qualifies, while
    // one with speech 0.1 and length 60 does not.
    const bool talksLikeAMeeting = speech >= meetingSpeech || length >= meetingLength;

    if (containsAny(wordForm, gameWords()))
        return {VideoKind::gameplay, true};
    if (containsAny(wordForm, tutorialWords()))
        return {VideoKind::tutorial, true};
    // Each path in this block returns, so a screen capture never reaches the film, camera or
    // social rules below.
    if (screenCapture || containsAny(wordForm, screenWords()) || containsAny(softwareForm, screenWords())) {
        if (meetingNamed && talksLikeAMeeting)
            return {VideoKind::meeting, true};
        // Steady talk over a recorded screen is taken for teaching, but only as a guess.
        if (speech >= talkingSpeech)
            return {VideoKind::tutorial, false};
        return {VideoKind::screenRecording, true};
    }
    // Release marks count when the length is unknown or at least 900. A clip of 120 named "1080p"
    // falls through to the later rules.
    if (filmMatch(name) && (length >= filmLength || !content.duration))
        return {VideoKind::film, true};
    if (content.camera)
        return {VideoKind::camera, true};
    // Worked out here but used only after the music rules, so a music video downloaded from a
    // social site is still music.
    const bool social = fromSocialSite(origins, wordForm, name);
    if (containsAny(wordForm, musicWords()))
        return {VideoKind::music, true};
    // An artist alone isn't enough; music must also reach 0.3.
    if (content.artist && music >= songMusic)
        return {VideoKind::music, true};
    if (social)
        return {VideoKind::social, true};
    if (meetingNamed && talksLikeAMeeting)
        return {VideoKind::meeting, true};
    if (cameraNameMatch(name))
        return {VideoKind::camera, false};
    if (content.taken && content.latitude)
        return {VideoKind::camera, false};
    // One sign of a film besides length is enough: little speech or a moving picture. At length
    // 3000 with speech 0.6 and stillness 0.9 both fail, and the next rule calls it a meeting.
    if (length >= longFilmLength && (speech < longFilmSpeech || content.stillness < longFilmStillness))
        return {VideoKind::film, false};
    if (speech >= talkingSpeech && content.stillness >= talkStillness)
        return {VideoKind::meeting, false};
    // Speech this high with stillness of 0.8 or more was already caught above, so this rule sees
    // the less still pictures, those with no face and no label.
    if (speech >= voiceOnlySpeech && content.faceCount == 0 && content.imageLabels.isEmpty())
        return {VideoKind::meeting, true};
    // The remaining rules compare width with height, so without a size there is nothing left to
    // try.
    if (!content.pictureSize)
        return {VideoKind::other, false};
    const QSizeF picture = *content.pictureSize;
    // Wide pictures can be music and upright ones social; a square one fits neither and ends as
    // other.
    if (music >= musicOnlyMusic && speech < musicOnlySpeech && picture.width() > picture.height())
        return {VideoKind::music, false};
    if (picture.height() > picture.width() && length <= shortClipLength)
        return {VideoKind::social, false};
    return {VideoKind::other, false};
}

} // namespace pellam::VideoKindRules
