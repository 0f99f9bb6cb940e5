/*
 * Drives the cue player with a clock, a Focus switch and an output the tests hold, and checks
 * which cues sound, how loud and in which voice, and what a test profile writes to its trace file
 * instead. Bench builds a model in a temporary folder and attaches the player to that model's
 * preferences. A cue that passes the gates ends in Bench's output, which works out the cue from
 * the samples it is given and notes it in heard. The last test runs a sort and its undo through a
 * model and reads the cues back from the trace.
 */
#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/FolderPages.h"
#include "Model/Preferences.h"
#include "Model/SortRuns.h"
#include "Model/Undoing.h"
#include "Outside/AudioCue.h"
#include "Outside/Sounds.h"

#include "FakeClock.h"

#include "History/HistoryStore.h"
#include "Moving/MoveJournal.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <QMediaDevices>
#include <QRegularExpression>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;
using Cue = SoundPlayer::Cue;

namespace {

// A sound that plays until the test stops it.
struct FakeSound final : CueSound
{
    // Never reports an end, so a started sound counts as playing for as long as its object lives.
    bool isPlaying() const override { return true; }
};

struct Heard
{
    Cue cue;
    SoundBank::Wav wav;
    float volume;
};

// A player over a model in a throw-away profile, with a clock, a Focus and an output the test holds.
struct Bench
{
    explicit Bench(bool testProfile, const QVariantMap &arguments = {})
    {
        auto services = AppModel::Services::test(home.path());
        services.profile.isTest = testProfile;
        services.arguments = LaunchArguments(arguments);
        services.watchesAtStart = false;
        model = std::make_unique<AppModel>(std::move(services));
        // Needs the model's preferences, so it can only come after the model is made.
        sounds.attach(model->preferences(), testProfile, model->arguments().string(u"traceSounds"_s));
    }
    ~Bench()
    {
        // The history is reached through the model, so it is flushed while the model still exists.
        // The current journal is shared by the whole process and is cleared so that it doesn't
        // carry over into the next test.
        test::await(model->profile().history->flush());
        model.reset();
        MoveJournal::setCurrent(nullptr);
    }

    QList<Cue> cues() const
    {
        QList<Cue> made;
        for (const Heard &each : heard)
            made.append(each.cue);
        return made;
    }

    // Declared first and so destroyed last, after the player and the model that use the folder.
    test::TempFolder home;
    double now = 100;
    bool focused = false;
    QList<Heard> heard;
    // The functions keep a pointer to this Bench, so it must stay where it was built.
    Sounds sounds{{[this] { return now; }, [this] { return focused; },
                   [this](const SoundBank::Wav &wav, float volume) -> std::unique_ptr<CueSound> {
                       // Tries each cue, note and voice until the bank hands back the same
                       // samples. Handles are compared, not sample values, so this relies on the
                       // bank giving out one entry per sound.
                       for (int index = 0; index < SoundBank::cueCount; ++index)
                           for (int note = 0; note < 5; ++note)
                               for (int voice = 0; voice < SoundBank::voiceCount; ++voice)
                                   if (SoundBank::data(Cue(index), note, SoundBank::Voice(voice)) == wav) {
                                       heard.append({Cue(index), wav, volume});
                                       return std::make_unique<FakeSound>();
                                   }
                       ADD_FAILURE() << "samples of no cue";
                       return nullptr;
                   }}};
    std::unique_ptr<AppModel> model;
};

struct Shot
{
    // Seconds after the bench's starting time of 100.
    double at;
    Cue cue;
};

} // namespace

TEST(Sounds, GatesDecideWhichCuesSound)
{
    // The cases close in on each gap from both sides: a second land is dropped after 0.05 s and
    // heard after 0.09 s, a second seal dropped after 0.1 s and heard after 0.2 s. A land right
    // after a seal sounds, as each of the two has its own gap. A dropped cue doesn't restart the
    // gap: the land at 0.1 s is measured from the one heard at 0, not from the one dropped at 0.05
    // s, and so it sounds.
    const struct
    {
        const char *name;
        QList<Shot> shots;
        QList<Cue> heard;
        bool focused = false;
        bool quietDuringFocus = true;
    } cases[] = {
        {"lands 0.05 s apart", {{0, Cue::land}, {0.05, Cue::land}}, {Cue::land}},
        {"lands 0.09 s apart", {{0, Cue::land}, {0.09, Cue::land}}, {Cue::land, Cue::land}},
        {"seals 0.1 s apart", {{0, Cue::seal}, {0.1, Cue::seal}}, {Cue::seal}},
        {"seals 0.2 s apart", {{0, Cue::seal}, {0.2, Cue::seal}}, {Cue::seal, Cue::seal}},
        {"a land right after a seal", {{0, Cue::seal}, {0.001, Cue::land}}, {Cue::seal, Cue::land}},
        {"a dropped cue keeps its time", {{0, Cue::land}, {0.05, Cue::land}, {0.1, Cue::land}}, {Cue::land, Cue::land}},
        {"Focus on, quiet during Focus", {{0, Cue::chime}}, {}, true, true},
        {"Focus on, sounding during Focus", {{0, Cue::chime}}, {Cue::chime}, true, false},
        {"Focus off, quiet during Focus", {{0, Cue::chime}}, {Cue::chime}, false, true},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        // A new bench for each case, so that no cue's time carries over.
        Bench bench(false);
        bench.focused = each.focused;
        bench.model->preferences().setQuietDuringFocus(each.quietDuringFocus);
        for (const Shot &shot : each.shots) {
            bench.now = 100 + shot.at;
            bench.sounds.play(shot.cue, 0);
        }
        EXPECT_EQ(bench.cues(), each.heard);
    }
}

TEST(Sounds, SoundsOffLeavesNoTimeBehind)
{
    Bench bench(false);
    bench.model->preferences().setPlaysSounds(false);
    bench.sounds.play(Cue::land, 0);
    EXPECT_TRUE(bench.heard.isEmpty());
    bench.model->preferences().setPlaysSounds(true);
    // The clock hasn't moved since the silent land. Had that one left its time, this one would
    // fall inside the gap and be dropped.
    bench.sounds.play(Cue::land, 0);
    EXPECT_EQ(bench.cues(), QList<Cue>{Cue::land});
}

TEST(Sounds, VolumeIsTheCuesGainTimesTheUsersVolumeInTheUsersVoice)
{
    Bench bench(false);
    bench.model->preferences().setSoundVolume(0.5);
    bench.model->preferences().setSoundVoice(SoundVoice::mallet);
    bench.sounds.play(Cue::close, 0);
    bench.sounds.play(Cue::chime, 0);
    bench.sounds.play(Cue::land, 7);
    ASSERT_EQ(bench.heard.size(), 3);
    // Divided by the user's 0.5, the gains are 0.26 for close, 0.7 for chime and 0.45 for land.
    EXPECT_FLOAT_EQ(bench.heard[0].volume, 0.13f);
    EXPECT_FLOAT_EQ(bench.heard[1].volume, 0.35f);
    EXPECT_FLOAT_EQ(bench.heard[2].volume, 0.225f);
    EXPECT_EQ(bench.heard[2].wav, SoundBank::data(Cue::land, 2, SoundBank::Voice::mallet));
}

TEST(Sounds, WithoutAModelEveryCueIsSilent)
{
    bool asked = false;
    // The assignment is intended: it notes that Focus was asked about and answers that it is on.
    Sounds sounds({[] { return 0.0; }, [&] { return asked = true; },
                   [&](const SoundBank::Wav &, float) -> std::unique_ptr<CueSound> {
                       ADD_FAILURE() << "played without a model";
                       return nullptr;
                   }});
    sounds.play(Cue::brush, 0);
    EXPECT_FALSE(asked);
}

TEST(Sounds, ATestProfileTracesInsteadOfPlaying)
{
    const test::TempFolder folder;
    const QString trace = folder.filePath(u"cues.txt"_s);
    Bench bench(true, {{u"traceSounds"_s, trace}});
    bench.sounds.play(Cue::land, 7);
    // Takes the second land past the gap left by the first. The chime needs no such step, being
    // another cue.
    bench.now += 1;
    bench.sounds.play(Cue::land, -3);
    bench.sounds.play(Cue::chime, 0);
    EXPECT_TRUE(bench.heard.isEmpty());

    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Three cues, and the empty piece after the last line break.
    ASSERT_EQ(lines.size(), 4);
    // Note 7 becomes 2, an F sharp, and -3 becomes 3, an A. A chime has no pitch to name.
    EXPECT_TRUE(QRegularExpression(u"^\\d+\\.\\d{3} land F\u266F$"_s).match(lines[0]).hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(QRegularExpression(u"^\\d+\\.\\d{3} land A$"_s).match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_TRUE(QRegularExpression(u"^\\d+\\.\\d{3} chime$"_s).match(lines[2]).hasMatch()) << lines[2].toStdString();
    EXPECT_EQ(lines[3], QString());
    const double seconds = lines[0].section(u' ', 0, 0).toDouble();
    // The trace carries real time, not the bench's 100, so it is held against the system clock
    // with a minute to spare.
    EXPECT_NEAR(seconds, double(QDateTime::currentMSecsSinceEpoch()) / 1000, 60);
}

TEST(Sounds, ATestProfileWithoutATraceIsSilent)
{
    const struct
    {
        const char *name;
        QVariantMap arguments;
    } cases[] = {
        {"no argument", {}},
        {"a list, not a path", {{u"traceSounds"_s, QStringList{u"a"_s, u"b"_s}}}},
        {"a folder that isn't there", {{u"traceSounds"_s, u"/nowhere/at/all/cues.txt"_s}}},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        Bench bench(true, each.arguments);
        bench.sounds.play(Cue::brush, 0);
        EXPECT_TRUE(bench.heard.isEmpty());
        EXPECT_TRUE(QDir(bench.home.path()).entryList({u"*.txt"_s}, QDir::Files).isEmpty());
    }
}

TEST(Sounds, PreviewTwiceReplaysEveryCue)
{
    Bench bench(false);
    bench.sounds.preview();
    bench.sounds.preview();
    // The cues come in while the event loop runs, hence the wait. Both previews run side by side,
    // so each of the nine steps is heard twice in a row, 18 in all. The lands sound although the
    // bench's clock stands still, so the gap doesn't hold a preview back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bench.heard.size() == 18; }, test::patience())) << bench.heard.size();
    const QList<Cue> once{Cue::brush, Cue::land, Cue::land, Cue::land, Cue::land,
                          Cue::land,  Cue::seal, Cue::seal, Cue::chime};
    QList<Cue> twice;
    for (const Cue cue : once)
        twice << cue << cue;
    EXPECT_EQ(bench.cues(), twice);
}

// Build machines have no audio output: the cue is silent there, without failing.
TEST(AudioCue, NoOutputLeavesTheCueSilent)
{
    // Volume 0 keeps a machine that has an output quiet during the test.
    const std::unique_ptr<CueSound> cue = AudioCue::start(SoundBank::data(Cue::close, 0, SoundBank::Voice::water), 0);
    if (QMediaDevices::defaultAudioOutput().isNull())
        EXPECT_EQ(cue, nullptr);
}

// A sort of a small folder and its undo, through the model of a test profile started with a trace.
TEST(Sounds, ASortAndItsUndoAreTraced)
{
    // Kept apart from the profile's folder, so the trace isn't among the files the model works on.
    const test::TempFolder traces;
    const QString trace = traces.filePath(u"cues.txt"_s);
    test::TempFolder home;
    const FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    QDir().mkpath(folder.path());
    test::FakeClock clock;
    auto services = AppModel::Services::test(home.path());
    services.arguments = LaunchArguments({{u"traceSounds"_s, trace}});
    services.pause = clock.pause();
    services.watchesAtStart = false;
    auto sounds = std::make_shared<Sounds>(Sounds::Services{[] { return 0.0; }, [] { return false; },
                                                            [](const SoundBank::Wav &, float) {
                                                                ADD_FAILURE() << "played in a test profile";
                                                                return std::unique_ptr<CueSound>();
                                                            }});
    services.sounds = sounds;
    auto model = std::make_unique<AppModel>(std::move(services));
    // The player is handed to the model first and attached afterwards, since attaching needs the
    // model's preferences.
    sounds->attach(model->preferences(), model->profile().isTest, model->arguments().string(u"traceSounds"_s));
    // Work begun at the start has to end first, or it could still touch the folder's state that is
    // set below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->arrivals().sortingArrivals(folder); }, test::patience()));
    QThreadPool::globalInstance()->waitForDone();

    QList<Proposal> proposals;
    for (const QString &name : {u"a.txt"_s, u"b.txt"_s})
        proposals.append(Proposal(FileUrl::fromPath(home.write(u"Downloads/"_s + name, "x")), u"Paper "_s + name,
                                  folder.appending(u"Documents"_s), FileCategory::invoice, {},
                                  Proposal::Source::basicRules, std::nullopt));
    auto states = model->folderPages().states();
    states[folder].proposals = proposals;
    model->folderPages().setStates(states);

    const auto traced = [&] {
        QFile file(trace);
        // No file yet means no cue yet, which is normal while waiting.
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        QStringList cues;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
            cues.append(line.section(u' ', 1));
        return cues;
    };
    model->sortRuns().sort(proposals, folder);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Moves the fake clock on at each look, so that the sort's pauses don't hold it up.
            clock.tick();
            return traced().contains(u"chime"_s);
        },
        test::patience()));
    EXPECT_EQ(traced(), (QStringList{u"brush"_s, u"chime"_s}));

    model->undoing().undoLastSort(folder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return traced().size() == 3; }, test::patience()));
    EXPECT_EQ(traced(), (QStringList{u"brush"_s, u"chime"_s, u"undo"_s}));
    // The undo cue may be traced before the undo is over, so the test waits for the end before it
    // takes the model down.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->undoing().undoing().isEmpty(); }, test::patience()));
    test::await(model->profile().history->flush());
    model.reset();
    MoveJournal::setCurrent(nullptr);
}
