/*
 * Synthesises short stereo sounds and returns them as 16-bit WAV bytes. A cue selects a score of
 * timed notes, and a voice turns each note into samples that are panned into two channels. Those
 * are mixed with a reverberated copy, filtered, faded out and scaled to an even loudness before
 * being written behind a header. `data` keeps one shared result for each key, while `render` makes
 * the bytes afresh on every call. The cache, guarded by its mutex, is the only state that outlives
 * a call.
 */
#include "Look/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <numbers>

namespace pellam::SoundBank {

namespace {

using Channel = std::vector<double>;

// Start in seconds from the beginning of the sound, pitch in hertz, and strength relative to the
// score's other notes.
struct Note
{
    double at = 0;
    double freq = 0;
    double gain = 0;
};

struct Score
{
    double length = 0;
    std::vector<Note> notes;
};

// How long each voice rings; a `seal` rings longer.
struct Decays
{
    double glass = 0.95;
    double water = 0.12;
    double mallet = 1.0;
};

constexpr double pi = std::numbers::pi;
constexpr std::array<double, 5> landPitches{587.33, 659.26, 739.99, 880.0, 987.77};
// Reverberation lengths are given at 44.1 kHz.
constexpr double rateRatio = 1.08843537414966;

// `note` matters only to `land`, where it indexes the pitches directly and must be 0 … 4; `render`
// passes it through normalNote first.
Score score(Cue cue, int note)
{
    switch (cue) {
    case Cue::brush:
        return {1.1, {{0, 587.33, 0.8}, {0.075, 880.0, 1.0}}};
    case Cue::land:
        return {0.9, {{0, landPitches[std::size_t(note)], 1.0}}};
    case Cue::seal:
        return {1.3, {{0, 293.66, 1.0}, {0.012, 440.0, 0.7}}};
    case Cue::chime:
        return {2.6, {{0, 587.33, 0.75}, {0.09, 739.99, 0.8}, {0.18, 880.0, 0.85}, {0.3, 1174.66, 1.0}}};
    case Cue::undo:
        return {1.1, {{0, 880.0, 0.9}, {0.085, 587.33, 0.8}}};
    case Cue::attention:
        return {1.2, {{0, 493.88, 1.0}, {0.14, 369.99, 0.85}}};
    case Cue::open:
        return {0.7, {{0, 880.0, 1.0}}};
    case Cue::close:
        return {0.6, {{0, 587.33, 1.0}}};
    }
    return {};
}

int frameCount(double seconds)
{
    return int(seconds * frameRate);
}

double ramp(double t, double over)
{
    return std::min(t / over, 1.0);
}

double seconds(int frame)
{
    return double(frame) / frameRate;
}

// Frame-by-frame recurrences are made exact again this often, so that rounding can't build up.
constexpr int resync = 4096;

// e^(−t/τ) for frames 0, 1, 2, …: one product a frame.
class Decay
{
public:
    // `m_step` is the decay across a single frame. `at` must be called for successive frames from
    // 0, because each value is built on the one before.
    explicit Decay(double tau) : m_tau(tau), m_step(std::exp(-1.0 / (tau * frameRate))) {}
    double at(int frame)
    {
        m_value = frame % resync == 0 ? std::exp(-seconds(frame) / m_tau) : m_value * m_step;
        return m_value;
    }

private:
    double m_tau;
    double m_step;
    double m_value = 1;
};

// sin(ω t) for frames 0, 1, 2, …: one rotation a frame.
class Sine
{
public:
    explicit Sine(double omega)
        : m_omega(omega), m_cosStep(std::cos(omega / frameRate)), m_sinStep(std::sin(omega / frameRate))
    {}
    double at(int frame)
    {
        if (frame % resync == 0) {
            m_sin = std::sin(m_omega * seconds(frame));
            m_cos = std::cos(m_omega * seconds(frame));
        } else {
            // The angle-addition formulas. The new sine waits in a local because the cosine's line
            // still needs the old one.
            const double sine = m_sin * m_cosStep + m_cos * m_sinStep;
            m_cos = m_cos * m_cosStep - m_sin * m_sinStep;
            m_sin = sine;
        }
        return m_sin;
    }

private:
    double m_omega;
    double m_cosStep;
    double m_sinStep;
    double m_sin = 0;
    double m_cos = 1;
};

// A struck bar: a fundamental, an inharmonic partial and a short click. Low notes ring longer than high ones.
void mallet(double freq, const Decays &decays, std::vector<double> &out)
{
    const double omega = 2 * pi * freq;
    // The decay time is 0.42 s at 440 Hz with the default decays, about 0.33 s at 880 Hz and 0.54
    // s at 220 Hz.
    const double tau = decays.mallet * 0.42 * std::pow(440.0 / freq, 0.35);
    Sine fundamental(omega), partial(3.99 * omega), click(9.8 * omega);
    Decay ring(tau), partialRing(0.18 * tau), clickRing(0.012);
    for (int j = 0; j < int(out.size()); ++j)
        out[std::size_t(j)] =
            ramp(seconds(j), 0.005) * (fundamental.at(j) * ring.at(j) + 0.16 * partial.at(j) * partialRing.at(j) +
                                       0.05 * click.at(j) * clickRing.at(j));
}

// A bowl struck with a bright edge that mellows.
void glass(double freq, const Decays &decays, std::vector<double> &out)
{
    const double omega = 2 * pi * freq;
    Sine octave(2 * omega);
    Decay ring(decays.glass), brightness(0.18);
    for (int j = 0; j < int(out.size()); ++j) {
        const double t = seconds(j);
        // The octave pushes the sine's phase back and forth by up to 1.1 radians, which gives the
        // bright overtones. That depth falls to about 0.4 after 0.18 s and then dies away, leaving
        // a nearly plain tone.
        out[std::size_t(j)] =
            0.9 * ramp(t, 0.005) * ring.at(j) * std::sin(omega * t + 1.1 * brightness.at(j) * octave.at(j));
    }
}

// A drop: the pitch rises from 0.82 f to f with a time constant of 25 ms, over a faint octave.
void water(double freq, const Decays &decays, std::vector<double> &out)
{
    Sine octave(4 * pi * freq);
    Decay ring(decays.water), rise(0.025), shimmer(0.18);
    for (int j = 0; j < int(out.size()); ++j) {
        const double t = seconds(j);
        // The phase in cycles is the integral of the moving pitch, f·(0.82 + 0.18·(1 −
        // e^(−t/0.025))). Multiplying the momentary pitch by t instead would bend the glide.
        const double phase = 0.82 * freq * t + 0.18 * freq * (t + 0.025 * (rise.at(j) - 1));
        out[std::size_t(j)] = ramp(t, 0.002) * (ring.at(j) * std::sin(2 * pi * phase) +
                                                ramp(t, 0.03) * 0.1 * octave.at(j) * shimmer.at(j));
    }
}

// The voice's value at frames 0 … out.size() − 1 of a note.
void voiceValues(Voice voice, double freq, const Decays &decays, std::vector<double> &out)
{
    switch (voice) {
    case Voice::mallet:
        return mallet(freq, decays, out);
    case Voice::glass:
        return glass(freq, decays, out);
    case Voice::water:
        return water(freq, decays, out);
    }
}

// One channel's small room: six damped combs in parallel, then three all-passes in series; the wet signal only.
Channel room(const Channel &x, int spread)
{
    Channel y(x.size(), 0.0);
    // The differing lengths keep the echoes from piling up on one pitch. With spread 0 the first
    // delay is 850 frames, with spread 23 it is 867, so the two channels' rooms differ and the
    // sound gains width.
    for (const int t : {1116, 1188, 1277, 1356, 1422, 1491}) {
        std::vector<double> buffer(std::size_t((t + spread) * rateRatio * 0.7), 0.0);
        std::size_t index = 0;
        double state = 0;
        for (std::size_t j = 0; j < x.size(); ++j) {
            const double out = buffer[index];
            // A low-pass inside the loop makes high frequencies die sooner. Its weights add up to
            // 1, so the 0.78 fed back below keeps each round quieter than the last.
            state = 0.45 * state + 0.55 * out;
            buffer[index] = 0.02 * x[j] + 0.78 * state;
            y[j] += out;
            if (++index == buffer.size())
                index = 0;
        }
    }
    for (const int a : {556, 441, 341}) {
        std::vector<double> buffer(std::size_t((a + spread) * rateRatio), 0.0);
        std::size_t index = 0;
        for (double &sample : y) {
            const double b = buffer[index];
            // The buffer must take the incoming sample before the next line overwrites it with the
            // output.
            buffer[index] = sample + 0.5 * b;
            sample = b - sample;
            if (++index == buffer.size())
                index = 0;
        }
    }
    return y;
}

// Two one-pole low-passes at 6 kHz, then a DC blocker at 70 Hz.
void filter(Channel &channel)
{
    // The share of the distance to the input that the output covers in one frame, for a cutoff at
    // 6 kHz.
    const double a = 1 - std::exp(-2 * pi * 6000 / frameRate);
    for (int stage = 0; stage < 2; ++stage) {
        double y = 0;
        for (double &sample : channel)
            sample = y += (sample - y) * a;
    }
    const double r = std::exp(-2 * pi * 70 / frameRate);
    double lastIn = 0;
    double lastOut = 0;
    for (double &sample : channel) {
        lastOut = r * (lastOut + sample - lastIn);
        // Kept before the sample is overwritten, since the next frame needs the unfiltered input.
        lastIn = sample;
        sample = lastOut;
    }
}

void fadeOut(Channel &channel)
{
    const std::size_t n = channel.size();
    // Covers the last 12000 frames, or the whole channel if it is shorter. The factor is 0.5 at
    // 6000 frames from the end and 1/12000 on the last frame.
    for (std::size_t i = n - std::min<std::size_t>(n, 12000); i < n; ++i)
        channel[i] *= double(n - i) / 12000;
}

// An RMS of 0.1 over the first 0.4 s unless that would push a sample beyond 0.8.
double loudnessGain(const Channel &left, const Channel &right)
{
    const std::size_t m = std::min<std::size_t>(left.size(), 19200);
    double sum = 0;
    for (std::size_t i = 0; i < m; ++i)
        sum += left[i] * left[i] + right[i] * right[i];
    // Both channels went into the sum, hence 2·m samples.
    const double rms = m == 0 ? 0 : std::sqrt(sum / double(2 * m));
    double peak = left.empty() ? 1.0 : 0.0;
    for (const Channel *channel : {&left, &right})
        for (const double sample : *channel)
            peak = std::max(peak, std::abs(sample));
    // The smaller gain wins: an RMS of 0.05 allows 2 and a peak of 0.5 allows 1.6, so the result
    // is 1.6. The fixed values cap the gain for near silence, where the divisions would run away.
    return std::min(rms > 0.00001 ? 0.1 / rms : 10000, peak > 0.00001 ? 0.8 / peak : 80000);
}

// Lowest byte first, as WAV requires: 0x1234 in two bytes is written as 34, then 12.
void putLittle(std::vector<std::uint8_t> &out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

// Takes a four-letter literal, whose fifth character is the terminating zero, and leaves that zero
// out.
void putText(std::vector<std::uint8_t> &out, const char (&text)[5])
{
    out.insert(out.end(), text, text + 4);
}

std::vector<std::uint8_t> header(std::uint32_t sampleBytes)
{
    std::vector<std::uint8_t> out;
    // Room for the samples too, so that renderNormal can append them without reallocating.
    out.reserve(headerBytes + sampleBytes);
    putText(out, "RIFF");
    // The RIFF size leaves out the tag and the size field themselves: 36 further header bytes,
    // then the samples.
    putLittle(out, sampleBytes + 36, 4);
    putText(out, "WAVE");
    putText(out, "fmt ");
    // A 16-byte format block follows: PCM, two channels, frames a second, bytes a second, 4 bytes
    // a frame, 16 bits a sample.
    putLittle(out, 16, 4);
    putLittle(out, 1, 2);
    putLittle(out, 2, 2);
    putLittle(out, frameRate, 4);
    putLittle(out, frameRate * 4, 4);
    putLittle(out, 4, 2);
    putLittle(out, 16, 2);
    putText(out, "data");
    putLittle(out, sampleBytes, 4);
    return out;
}

void addNotes(const Score &score, Cue cue, int note, Voice voice, Channel &left, Channel &right)
{
    const double level = cue == Cue::open || cue == Cue::close ? 0.6 : 1.0;
    const Decays decays = cue == Cue::seal ? Decays{1.4, 0.22, 1.6} : Decays{};
    const int n = int(left.size());
    for (std::size_t k = 0; k < score.notes.size(); ++k) {
        const Note &each = score.notes[k];
        // A lone note is placed by its number: 0 at −0.24, 2 in the centre, 4 at 0.24. Several
        // notes alternate between left and right.
        const double pan = score.notes.size() == 1 ? (note - 2) * 0.12 : (k % 2 == 0 ? -0.22 : 0.22);
        // Maps pan −1 … 1 to a quarter circle, so the squared weights always add up to the same
        // power. In the centre cosine and sine are both about 0.707, and 1.414 brings each side
        // back to about 1.
        const double theta = (pan + 1) * pi * 0.25;
        const double amplitude = level * each.gain;
        const double leftWeight = std::cos(theta) * 1.414 * amplitude;
        const double rightWeight = std::sin(theta) * 1.414 * amplitude;
        const int start = frameCount(each.at);
        // Each note sounds from its start to the end of the score, so `start + j` stays inside the
        // channels; a note starting past the end gets no values.
        std::vector<double> values(std::size_t(std::max(n - start, 0)));
        voiceValues(voice, each.freq, decays, values);
        for (std::size_t j = 0; j < values.size(); ++j) {
            left[std::size_t(start) + j] += leftWeight * values[j];
            right[std::size_t(start) + j] += rightWeight * values[j];
        }
    }
}

// Some library of the process may leave the upper halves of the vector registers dirty; the SSE arithmetic here and
// the maths library's AVX code then wait on each other at every call, several times slower. Clearing them first costs
// nothing.
void cleanVectorState()
{
#if defined(__x86_64__)
    // The instruction exists only on processors with AVX and would be illegal on others.
    if (__builtin_cpu_supports("avx"))
        asm volatile("vzeroupper");
#endif
}

std::vector<std::uint8_t> renderNormal(Cue cue, int note, Voice voice)
{
    cleanVectorState();
    const Score notes = score(cue, note);
    const std::size_t n = std::size_t(frameCount(notes.length));
    Channel left(n, 0.0);
    Channel right(n, 0.0);
    addNotes(notes, cue, note, voice, left, right);
    // Both wet signals are made before the loop below overwrites the dry channels.
    const Channel wetLeft = room(left, 0);
    const Channel wetRight = room(right, 23);
    for (std::size_t i = 0; i < n; ++i) {
        left[i] = 0.82 * left[i] + 0.3 * wetLeft[i];
        right[i] = 0.82 * right[i] + 0.3 * wetRight[i];
    }
    for (Channel *channel : {&left, &right}) {
        filter(*channel);
        fadeOut(*channel);
    }
    // Measured after the filter and the fade, which change the levels. One gain serves both
    // channels and so preserves the panning.
    const double gain = loudnessGain(left, right);
    std::vector<std::uint8_t> out = header(std::uint32_t(4 * n));
    for (std::size_t i = 0; i < n; ++i)
        for (const double sample : {left[i], right[i]}) {
            // A sample at the 0.8 peak becomes 26213. The clamp keeps the conversion to 16 bits
            // within range.
            const auto value = std::int16_t(std::clamp(gain * 32767 * sample, -32767.0, 32767.0));
            putLittle(out, std::uint16_t(value), 2);
        }
    return out;
}

// Guards `cache`, whose entries are never removed.
std::mutex cacheLock;
std::map<std::string, Wav> cache;

} // namespace

const char *name(Cue cue)
{
    static constexpr std::array<const char *, cueCount> names{"brush", "land",      "seal", "chime",
                                                              "undo",  "attention", "open", "close"};
    return names[std::size_t(cue)];
}

const char *name(Voice voice)
{
    static constexpr std::array<const char *, voiceCount> names{"mallet", "glass", "water"};
    return names[std::size_t(voice)];
}

int normalNote(Cue cue, int note)
{
    // Widened before taking the absolute value, because the lowest int has no positive
    // counterpart. Note −7 becomes 2; cues other than `land` ignore the note.
    return cue == Cue::land ? int(std::llabs(static_cast<long long>(note)) % 5) : 0;
}

std::string key(Cue cue, int note, Voice voice)
{
    // Equal sounds share a key: `land` with note 7 on glass is "glass-land-2", the same as with
    // note 2.
    return std::string(name(voice)) + "-" + name(cue) + "-" + std::to_string(normalNote(cue, note));
}

std::vector<std::uint8_t> render(Cue cue, int note, Voice voice)
{
    return renderNormal(cue, normalNote(cue, note), voice);
}

int frames(Cue cue)
{
    // The note changes only the pitch, not the length, so 0 stands for them all.
    return frameCount(score(cue, 0).length);
}

Wav data(Cue cue, int note, Voice voice)
{
    const std::string wanted = key(cue, note, voice);
    {
        // Released before rendering, so a slow render doesn't hold up other callers.
        const std::lock_guard guard(cacheLock);
        if (const auto found = cache.find(wanted); found != cache.end())
            return found->second;
    }
    auto made = std::make_shared<const std::vector<std::uint8_t>>(render(cue, note, voice));
    const std::lock_guard guard(cacheLock);
    // Two threads that miss together both render and the later one replaces the entry. The bytes
    // are equal, and the shared pointer keeps the earlier copy alive for its caller.
    cache[wanted] = made;
    return made;
}

} // namespace pellam::SoundBank
