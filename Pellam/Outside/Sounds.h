// The application's sound player: decides whether a cue may sound, then plays it or, in a test profile, traces it.
#pragma once

#include "Look/SoundBank.h"
#include "Model/SoundPlayer.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pellam {

class Preferences;

// One cue being heard; the player keeps it until it has stopped.
class CueSound
{
public:
    virtual ~CueSound() = default;
    virtual bool isPlaying() const = 0;
};

// The gates, in order: the user's switch, Focus (when the user keeps quiet during it), the cue's own throttle (a
// dropped cue keeps its time). A cue that passes them is written to the trace in a test profile, otherwise played
// from the sound bank in the user's voice at its gain × the user's volume. Until preferences are attached, and after
// they are gone, every cue is silent. Main thread only. Nothing fails: a cue that cannot sound (no audio device) is
// silent, and trace errors are ignored.
class Sounds final : public QObject, public SoundPlayer
{
    Q_OBJECT

public:
    // Starts playing the samples at a volume; null when no sound can be made.
    using Sink = std::function<std::unique_ptr<CueSound>(const SoundBank::Wav &wav, float volume)>;

    // What the gates and the playing stand on; the desktop's by default, the tests' own in tests.
    struct Services
    {
        // Steady seconds, for the throttle.
        std::function<double()> now;
        // Whether a Focus is on; a desktop that says nothing counts as not focused.
        std::function<bool()> focused;
        Sink sink;

        // A steady clock, the desktop's Do Not Disturb and the default audio output.
        static Services standard();
    };

    explicit Sounds(Services services, QObject *parent = nullptr);
    // The desktop's, made on first use and owned by the application object.
    static Sounds &shared();

    // The preferences the gates read, not owned. In a test profile (`testProfile`) no cue is played: one that passes
    // is written to `traceFile` ("-traceSounds"), or to nothing when none is named.
    void attach(const Preferences &preferences, bool testProfile, std::optional<QString> traceFile);

    void play(Cue cue, int note) override;
    // The demonstration for the settings: nine cues over two seconds, each clearing its own throttle first.
    void preview();

    // The cue's loudness before the user's volume.
    static float gain(Cue cue);
    // The name of a `land` note in the trace: D, E, F♯, A or B.
    static QString noteName(int note);

private:
    void trace(Cue cue, int note) const;

    Services m_services;
    QPointer<const Preferences> m_preferences;
    bool m_testProfile = false;
    std::optional<QString> m_traceFile;
    // When each cue last passed the gates, by its index.
    std::array<std::optional<double>, SoundBank::cueCount> m_last;
    std::vector<std::unique_ptr<CueSound>> m_playing;
};

} // namespace pellam
