/*
 * Puts each requested cue through a chain of early returns and, if it gets through, either hands
 * its samples to the audio sink or appends a line to the trace file. play() is the one way in:
 * preview() only schedules calls to it. The clock, the Focus check and the sink are passed in as
 * functions, so play() doesn't call the desktop itself. attach() has to come first, because
 * without preferences play() returns at once.
 */
#include "Outside/Sounds.h"

#include "Model/Preferences.h"
#include "Outside/AudioCue.h"
#include "Outside/FocusStatus.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTimer>

#include <array>
#include <chrono>
#include <vector>

namespace pellam {

namespace {

using namespace Qt::Literals::StringLiterals;

// Indexed by the cue's enum value, so the order here has to follow SoundPlayer::Cue.
constexpr std::array<float, SoundBank::cueCount> gains{0.6f, 0.45f, 0.65f, 0.7f, 0.6f, 0.6f, 0.32f, 0.26f};

// A `land` may follow another sooner than any other cue.
double throttle(SoundPlayer::Cue cue)
{
    return cue == SoundPlayer::Cue::land ? 0.085 : 0.15;
}

struct Step
{
    // Counted from the start of the preview, not from the step before: the second `land` comes 140
    // ms after the first.
    int delay; // milliseconds
    SoundPlayer::Cue cue;
    int note;
};

constexpr std::array<Step, 9> demonstration{{{0, SoundPlayer::Cue::brush, 0},
                                             {420, SoundPlayer::Cue::land, 0},
                                             {560, SoundPlayer::Cue::land, 3},
                                             {680, SoundPlayer::Cue::land, 2},
                                             {820, SoundPlayer::Cue::land, 0},
                                             {930, SoundPlayer::Cue::land, 4},
                                             {1150, SoundPlayer::Cue::seal, 0},
                                             {1420, SoundPlayer::Cue::seal, 0},
                                             {1900, SoundPlayer::Cue::chime, 0}}};

} // namespace

Sounds::Services Sounds::Services::standard()
{
    return {[] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); },
            [] { return FocusStatus::shared().isFocused(); }, &AudioCue::start};
}

Sounds::Sounds(Services services, QObject *parent) : QObject(parent), m_services(std::move(services)) {}

Sounds &Sounds::shared()
{
    static Sounds *sounds = new Sounds(Services::standard(), QCoreApplication::instance());
    return *sounds;
}

void Sounds::attach(const Preferences &preferences, bool testProfile, std::optional<QString> traceFile)
{
    m_preferences = &preferences;
    m_testProfile = testProfile;
    m_traceFile = std::move(traceFile);
}

float Sounds::gain(Cue cue)
{
    return gains[std::size_t(cue)];
}

QString Sounds::noteName(int note)
{
    static const std::array<QString, 5> names{u"D"_s, u"E"_s, u"F\u266F"_s, u"A"_s, u"B"_s};
    return names[std::size_t(SoundBank::normalNote(Cue::land, note))];
}

void Sounds::play(Cue cue, int note)
{
    if (!m_preferences)
        return;
    const Preferences &preferences = *m_preferences;
    if (!preferences.playsSounds())
        return;
    if (preferences.quietDuringFocus() && m_services.focused())
        return;
    const double now = m_services.now();
    std::optional<double> &last = m_last[std::size_t(cue)];
    if (last && now - *last < throttle(cue))
        return;
    // Written only once the throttle lets the cue through: with `land` at 10.000 s, one at 10.050
    // is dropped and one at 10.090 sounds, being 90 ms after the first. It comes before the trace
    // and the sink, so a traced cue, or one that gets no sound, counts too.
    last = now;
    if (m_testProfile) {
        trace(cue, note);
        return;
    }
    const auto voice = SoundBank::Voice(int(preferences.soundVoice()));
    const float volume = gain(cue) * float(preferences.soundVolume());
    std::unique_ptr<CueSound> sound = m_services.sink(SoundBank::data(cue, note, voice), volume);
    if (!sound)
        return;
    // Finished sounds are swept out here, so the last one stays held until another cue plays.
    std::erase_if(m_playing, [](const std::unique_ptr<CueSound> &each) { return !each->isPlaying(); });
    m_playing.push_back(std::move(sound));
}

void Sounds::preview()
{
    for (const Step &step : demonstration)
        QTimer::singleShot(step.delay, this, [this, step] {
            // Without this a step could be dropped because the same cue sounded just before the
            // preview.
            m_last[std::size_t(step.cue)].reset();
            play(step.cue, step.note);
        });
}

void Sounds::trace(Cue cue, int note) const
{
    if (!m_traceFile)
        return;
    QString line = QString::asprintf("%.3f ", double(QDateTime::currentMSecsSinceEpoch()) / 1000) +
                   QString::fromLatin1(SoundBank::name(cue));
    if (cue == Cue::land)
        line += u' ' + noteName(note);
    line += u'\n';
    QFile file(*m_traceFile);
    // Append keeps the earlier lines; truncate is tried only when append can't open the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) && !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(line.toUtf8());
}

} // namespace pellam
