// The video kind ladder: each rung on realistic names and readings, and the order in which the rungs are tried.
#include "Naming/VideoKindRules.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using Answer = VideoKindRules::Answer;

// What video reading found, set field by field.
struct Reading
{
    // Starts out empty, so a row gives only the readings that matter to it and the rest count as
    // not found.
    FileContent content;

    // The comma operator assigns first and then yields the object itself, so calls can be chained.
    // A row ends its chain with .content, which is copied into the KindCase before the temporary
    // Reading is gone.
    Reading &lasting(double seconds) { return content.duration = seconds, *this; }
    Reading &sounding(double speech, double music)
    {
        // Speech and music are shares such as 0.6 and 0.2. Rows that don't call this leave the
        // sounds unset, which is not the same input as a measured silence.
        content.sounds = Soundscape{speech, music, 0, {}};
        return *this;
    }
    Reading &sized(double width, double height) { return content.pictureSize = QSizeF(width, height), *this; }
    Reading &still(double stillness) { return content.stillness = stillness, *this; }
    Reading &faces(int count) { return content.faceCount = count, *this; }
    // Adds to the list where the other setters replace their value, so two calls leave two labels.
    Reading &labelled(const QString &label) { return content.imageLabels.append(label), *this; }
    Reading &made(const QString &software) { return content.software = software, *this; }
    Reading &filmedWith(const QString &camera) { return content.camera = camera, *this; }
    Reading &by(const QString &artist) { return content.artist = artist, *this; }
    // Sets the date and both coordinates together, for the row where a capture date and place
    // point to a camera without any camera name being known.
    Reading &placed()
    {
        content.taken = QDateTime(QDate(2024, 5, 1), QTime(10, 12, 3));
        content.latitude = 48.85;
        content.longitude = 2.35;
        return *this;
    }
};

// The inputs of one call to kind() and the answer it must give. Rows are filled by position, so
// the order of the fields matters to each table below.
struct KindCase
{
    const char *what;
    QString name;
    // The hosts a file came from. One listed host among several is enough, as "youtu.be" after
    // "example.org" shows.
    QStringList origins;
    FileContent content;
    // Handed to kind() as a finding of its own. A recorder's word in the name or the software tag
    // can lead to a screen recording even when this is false.
    bool screenCapture;
    Answer answer;
};

// For rungs whose evidence settles the kind. The flag is part of the expected answer: a right kind
// with the wrong certainty fails the row.
Answer sure(VideoKind kind)
{
    return {kind, true};
}

// For rungs that only suggest a kind, and for VideoKind::other, which these tables expect with
// certain set to false.
Answer unsure(VideoKind kind)
{
    return {kind, false};
}

// Kind and certainty are checked apart, so a failure shows which of the two is off. The kinds are
// compared by raw value to make the message readable.
void expectKinds(const QList<KindCase> &cases)
{
    for (const KindCase &c : cases) {
        const Answer answer = VideoKindRules::kind(c.name, c.origins, c.content, c.screenCapture);
        EXPECT_EQ(answer.kind.rawValue(), c.answer.kind.rawValue()) << c.what;
        EXPECT_EQ(answer.certain, c.answer.certain) << c.what;
    }
}

} // namespace

// Most rows here could fit two rungs, so they pin the order: game words, then teaching words, then
// the screen test. Within a screen capture, speech and length decide. At 95 seconds, a speech
// share of 0.1 stays a screen recording while 0.5 turns it into an unsure tutorial. "zoom call
// with design" at 1200 seconds is a meeting, but "webinar clip" at 100 seconds with little speech
// is not. Moving a rung changes these answers even if its own words stay the same.
TEST(VideoKindRules, NamesOfGamesTutorialsAndScreenVideos)
{
    const QStringList none;
    expectKinds({
        {"a game comes first, even for a screen capture", u"Minecraft_Lets-Play_Part_3"_s, none,
         Reading().lasting(1200).sounding(0.6, 0.2).content, true, sure(VideoKind::gameplay)},
        {"a game word inside the name", u"my FIFA24 goals"_s, none, Reading().lasting(90).content, false,
         sure(VideoKind::gameplay)},
        {"a teaching word before the screen test", u"How-to export invoices"_s, none,
         Reading().lasting(300).sounding(0.1, 0).content, true, sure(VideoKind::tutorial)},
        {"a quiet screen capture", u"Screen Recording 2024-05-01 at 10.12.03"_s, none,
         Reading().lasting(95).sounding(0.1, 0).content, true, sure(VideoKind::screenRecording)},
        {"a screen capture with talking", u"Screen Recording 2024-05-01 at 10.12.03"_s, none,
         Reading().lasting(95).sounding(0.5, 0).content, true, unsure(VideoKind::tutorial)},
        {"a long screen capture named with zoom", u"zoom call with design"_s, none, Reading().lasting(1200).content,
         true, sure(VideoKind::meeting)},
        {"a short, quiet one named as a webinar stays a screen recording", u"webinar clip"_s, none,
         Reading().lasting(100).sounding(0.1, 0).content, true, sure(VideoKind::screenRecording)},
        {"a recorder's word in the name, no mark", u"CleanShot 2024-05-01 at 10.12.03"_s, none,
         Reading().lasting(40).content, false, sure(VideoKind::screenRecording)},
        {"the recorder in the software tag, in any case", u"clip"_s, none,
         Reading().lasting(40).made(u"Apple ReplayKit"_s).content, false, sure(VideoKind::screenRecording)},
        {"words of the name, not of the software, decide a meeting", u"clip"_s, none,
         Reading().lasting(1200).made(u"OBS Studio Zoom plugin"_s).content, false, sure(VideoKind::screenRecording)},
    });
}

// A resolution mark alone makes a film only if the length doesn't speak against it:
// "Holiday.1080p" is a film with no duration known, but at 300 seconds it falls through to other.
// Hosts match whole or after a dot, so "m.facebook.com" counts while "tx.com" does not, although
// it ends in "x.com". Camera metadata gives a sure answer, a camera-like file name only an unsure
// one. An artist tag needs enough music beside it: a share of 0.5 gives music, while 0.2 leaves
// the decision to the social host.
TEST(VideoKindRules, FilmsCamerasSocialSitesAndMusic)
{
    const QStringList none;
    expectKinds({
        {"a series episode of 45 minutes", u"Some.Show.S01E02.1080p.WEB-DL"_s, none,
         Reading().lasting(2700).sized(1920, 1080).content, false, sure(VideoKind::film)},
        {"a short clip with a resolution mark goes on", u"Holiday.1080p"_s, none,
         Reading().lasting(300).sized(1920, 1080).content, false, unsure(VideoKind::other)},
        {"the same clip without a duration", u"Holiday.1080p"_s, none, Reading().sized(1920, 1080).content, false,
         sure(VideoKind::film)},
        {"the mark must stand as a word", u"Holiday1080pics"_s, none, Reading().content, false,
         unsure(VideoKind::other)},
        {"a release name wins over camera metadata", u"Nature.Docs.2160p.HEVC"_s, none,
         Reading().lasting(3000).filmedWith(u"Canon EOS R5"_s).content, false, sure(VideoKind::film)},
        {"camera metadata wins over a social site",
         u"clip"_s,
         {u"www.instagram.com"_s},
         Reading().lasting(20).filmedWith(u"iPhone 15 Pro"_s).content,
         false,
         sure(VideoKind::camera)},
        {"a listed host", u"clip"_s, {u"tiktok.com"_s}, Reading().lasting(20).content, false, sure(VideoKind::social)},
        {"a subdomain of a listed host, in upper case",
         u"clip"_s,
         {u"SCONTENT-CDG4-1.CDNINSTAGRAM.COM"_s},
         Reading().lasting(20).content,
         false,
         sure(VideoKind::social)},
        {"the short-link host",
         u"clip"_s,
         {u"example.org"_s, u"youtu.be"_s},
         Reading().content,
         false,
         sure(VideoKind::social)},
        {"a host ending in the same letters without a dot",
         u"clip"_s,
         {u"notinstagram.com"_s, u"tx.com"_s},
         Reading().lasting(240).sized(1920, 1080).content,
         false,
         unsure(VideoKind::other)},
        {"a phone camera name", u"VID_20240501_101203"_s, none, Reading().lasting(20).sized(1920, 1080).content, false,
         unsure(VideoKind::camera)},
        {"a drone's name", u"DJI_0042"_s, none, Reading().content, false, unsure(VideoKind::camera)},
        {"a messaging app's name", u"video_2024-05-01_10-12-03"_s, none, Reading().lasting(20).content, false,
         sure(VideoKind::social)},
        {"a WhatsApp name wins over the camera name", u"VID-20240501-WA0003"_s, none, Reading().content, false,
         sure(VideoKind::social)},
        {"WhatsApp's words", u"WhatsApp Video 2024-05-01 at 10.12.03"_s, none, Reading().content, false,
         sure(VideoKind::social)},
        {"a download site's word", u"snaptik_7351234"_s, none, Reading().content, false, sure(VideoKind::social)},
        {"a download site's long number", u"someone-7351234567890123456-video"_s, none, Reading().content, false,
         sure(VideoKind::social)},
        {"a downloaded size at the end", u"recipe-video-1080x1920"_s, none, Reading().content, false,
         sure(VideoKind::social)},
        {"music words win over a social site",
         u"Artist - Song (Official Video)"_s,
         {u"www.youtube.com"_s},
         Reading().content,
         false,
         sure(VideoKind::music)},
        {"a music word inside a longer word", u"nightcore remixes"_s, none, Reading().content, false,
         sure(VideoKind::music)},
        {"an artist with music", u"clip"_s, none, Reading().by(u"Some Band"_s).sounding(0.1, 0.5).content, false,
         sure(VideoKind::music)},
        {"an artist with too little music",
         u"clip"_s,
         {u"m.facebook.com"_s},
         Reading().by(u"Some Band"_s).sounding(0.1, 0.2).content,
         false,
         sure(VideoKind::social)},
    });
}

// These rows go from names down to what the reading alone shows, where the answers are mostly
// unsure. The recorder's name ends in a picture size, as the downloaded recipe video's does in the
// table above, yet it must come out as a meeting. The same recital is a meeting at 600 seconds and
// other at 60. At 3000 seconds, a speech share of 0.3 suggests a film, while 0.5 over a still
// picture suggests a meeting. For upright pictures the limit of three minutes is inclusive: 180
// seconds is social, 240 is not.
TEST(VideoKindRules, MeetingsAndWhatTheReadingShows)
{
    const QStringList none;
    expectKinds({
        {"a meeting recorder's name with speech", u"GMT20240501-101203_Recording_1920x1080"_s, none,
         Reading().lasting(120).sounding(0.6, 0).content, false, sure(VideoKind::meeting)},
        {"a meeting word inside a longer word, long enough", u"classical_guitar_recital"_s, none,
         Reading().lasting(600).sized(1920, 1080).content, false, sure(VideoKind::meeting)},
        {"a meeting word, short and quiet", u"classical_guitar_recital"_s, none,
         Reading().lasting(60).sized(1920, 1080).content, false, unsure(VideoKind::other)},
        {"a capture date and place", u"Holiday in Paris"_s, none, Reading().placed().sized(1920, 1080).content, false,
         unsure(VideoKind::camera)},
        {"50 minutes with little speech", u"Documentary"_s, none,
         Reading().lasting(3000).sounding(0.3, 0.2).still(0.9).content, false, unsure(VideoKind::film)},
        {"50 minutes of still talking", u"Documentary"_s, none,
         Reading().lasting(3000).sounding(0.5, 0).still(0.9).content, false, unsure(VideoKind::meeting)},
        {"voices over a plain picture", u"recording"_s, none,
         Reading().lasting(200).sounding(0.85, 0).still(0.5).sized(1280, 720).content, false, sure(VideoKind::meeting)},
        {"voices with faces", u"recording"_s, none,
         Reading().lasting(200).sounding(0.85, 0).still(0.5).faces(2).sized(1280, 720).content, false,
         unsure(VideoKind::other)},
        {"voices with things seen", u"recording"_s, none,
         Reading().lasting(200).sounding(0.85, 0).labelled(u"beach"_s).sized(1280, 720).content, false,
         unsure(VideoKind::other)},
        {"no picture size", u"recording"_s, none, Reading().lasting(30).content, false, unsure(VideoKind::other)},
        {"music over a wide picture", u"recording"_s, none,
         Reading().lasting(200).sounding(0.05, 0.8).sized(1920, 1080).content, false, unsure(VideoKind::music)},
        {"music over an upright picture, short", u"recording"_s, none,
         Reading().lasting(60).sounding(0.05, 0.8).sized(1080, 1920).content, false, unsure(VideoKind::social)},
        {"an upright clip of 30 seconds", u"recording"_s, none, Reading().lasting(30).sized(1080, 1920).content, false,
         unsure(VideoKind::social)},
        {"an upright clip of 3 minutes exactly", u"recording"_s, none, Reading().lasting(180).sized(1080, 1920).content,
         false, unsure(VideoKind::social)},
        {"an upright clip of 4 minutes", u"recording"_s, none, Reading().lasting(240).sized(1080, 1920).content, false,
         unsure(VideoKind::other)},
        {"an upright picture with no duration counts as short", u"recording"_s, none,
         Reading().sized(1080, 1920).content, false, unsure(VideoKind::social)},
    });
}

TEST(VideoKindRules, SocialSitesListTheServices)
{
    // The tables above reach this list only through a few hosts, so its form is checked here
    // directly.
    const QStringList &sites = VideoKindRules::socialSites();
    // An exact count, so adding or removing a service means changing this number too.
    EXPECT_EQ(sites.size(), 26);
    // A set drops repeats, so equal sizes prove that no site is listed twice.
    EXPECT_EQ(QSet<QString>(sites.begin(), sites.end()).size(), sites.size());
    // Entries are kept in lower case, while the host of a file may come in any case, as the
    // upper-case row in the films table shows.
    for (const QString &site : sites)
        EXPECT_EQ(site, site.toLower()) << site.toStdString();
    // Only a selection by name; the count above covers the rest of the list.
    for (const QString &service :
         {u"instagram.com"_s, u"tiktok.com"_s, u"youtube.com"_s, u"youtu.be"_s, u"facebook.com"_s, u"x.com"_s,
          u"twitter.com"_s, u"snapchat.com"_s, u"pinterest.com"_s, u"reddit.com"_s, u"linkedin.com"_s,
          u"whatsapp.com"_s, u"t.me"_s, u"snaptik.app"_s, u"ssstik.io"_s})
        EXPECT_TRUE(sites.contains(service)) << service.toStdString();
}
