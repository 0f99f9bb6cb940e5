/*
 * Checks the synthesised cues by reading their WAV bytes back, without an audio device. The small
 * readers decode numbers and tags at byte offsets, channel() uses them to split the interleaved
 * samples, and energy() and strongestFrequency() measure what it returns. The tests go from header
 * and length, through the sharing of notes, to loudness, stereo position and pitch. The readers
 * don't check their offsets, so a test has to know the file is long enough before it uses them.
 */
#include "Look/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

using namespace pellam;
using SoundBank::Cue;
using SoundBank::Voice;

namespace {

// A cue added to the enum has to be added here by hand, or the loops below pass over it.
constexpr std::array allCues{Cue::brush, Cue::land,      Cue::seal, Cue::chime,
                             Cue::undo,  Cue::attention, Cue::open, Cue::close};
constexpr std::array allVoices{Voice::mallet, Voice::glass, Voice::water};

// Reads the lowest byte first, whatever the machine's own byte order: 24 A3 02 00 in hex gives
// 172836. The caller must make sure that at + 3 is inside the file.
std::uint32_t u32(const std::vector<std::uint8_t> &wav, std::size_t at)
{
    return std::uint32_t(wav[at]) | std::uint32_t(wav[at + 1]) << 8 | std::uint32_t(wav[at + 2]) << 16 |
           std::uint32_t(wav[at + 3]) << 24;
}

std::uint16_t u16(const std::vector<std::uint8_t> &wav, std::size_t at)
{
    return std::uint16_t(wav[at] | wav[at + 1] << 8);
}

std::string text(const std::vector<std::uint8_t> &wav, std::size_t at)
{
    return std::string(reinterpret_cast<const char *>(wav.data()) + at, 4);
}

// The samples of one channel (0 left, 1 right), as read from the file.
std::vector<int> channel(const std::vector<std::uint8_t> &wav, int which)
{
    std::vector<int> samples;
    // A frame is four bytes, left sample then right, so after a 44-byte header left is read at 44,
    // 48 and right at 46, 50. The cast to int16 turns 0xFFFF into -1 instead of 65535.
    for (std::size_t at = SoundBank::headerBytes + 2 * std::size_t(which); at + 1 < wav.size(); at += 4)
        samples.push_back(std::int16_t(u16(wav, at)));
    return samples;
}

double energy(const std::vector<int> &samples)
{
    // In int, the third square of a full-scale sample would already overflow.
    double sum = 0;
    for (const int sample : samples)
        sum += double(sample) * sample;
    return sum;
}

// The frequency between 200 Hz and 2 kHz, in steps of 1 Hz, that holds the most of the first 0.2 s.
double strongestFrequency(const std::vector<int> &samples)
{
    const std::size_t length = std::min<std::size_t>(samples.size(), 9600);
    double best = 0;
    // Lower than the zero power of silence, which therefore gives 200. On a tie the lower
    // frequency stays.
    double bestPower = -1;
    for (double freq = 200; freq <= 2000; freq += 1) {
        // Goertzel's recurrence: the power of one frequency without a transform.
        const double coefficient = 2 * std::cos(2 * std::numbers::pi * freq / SoundBank::frameRate);
        double before = 0;
        double last = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const double next = samples[i] + coefficient * last - before;
            before = last;
            last = next;
        }
        const double power = last * last + before * before - coefficient * last * before;
        if (power > bestPower) {
            bestPower = power;
            best = freq;
        }
    }
    return best;
}

} // namespace

TEST(SoundBank, EveryCueAndVoiceIsAWholeStereoWavFile)
{
    for (const Cue cue : allCues)
        for (const Voice voice : allVoices) {
            SCOPED_TRACE(SoundBank::key(cue, 0, voice));
            const std::vector<std::uint8_t> &wav = *SoundBank::data(cue, 0, voice);
            const std::uint32_t bytes = 4 * std::uint32_t(SoundBank::frames(cue));
            // Stops on a wrong size, because the reads below would run past a short file. The RIFF
            // size leaves out the first 8 bytes: 44 + bytes - 8 = bytes + 36.
            ASSERT_EQ(wav.size(), 44 + bytes);
            EXPECT_EQ(text(wav, 0), "RIFF");
            EXPECT_EQ(u32(wav, 4), bytes + 36);
            EXPECT_EQ(text(wav, 8), "WAVE");
            EXPECT_EQ(text(wav, 12), "fmt ");
            EXPECT_EQ(u32(wav, 16), 16u);
            EXPECT_EQ(u16(wav, 20), 1);
            EXPECT_EQ(u16(wav, 22), 2);
            EXPECT_EQ(u32(wav, 24), 48000u);
            EXPECT_EQ(u32(wav, 28), 192000u);
            EXPECT_EQ(u16(wav, 32), 4);
            EXPECT_EQ(u16(wav, 34), 16);
            EXPECT_EQ(text(wav, 36), "data");
            EXPECT_EQ(u32(wav, 40), bytes);
        }
}

TEST(SoundBank, LengthsFollowTheScores)
{
    // Each size is 44 bytes of header plus 4 per frame at 48000 frames a second: land has 172800 /
    // 4 = 43200 frames, or 0.9 s, and chime 124800 frames, or 2.6 s.
    const struct
    {
        Cue cue;
        std::size_t bytes;
    } cases[] = {{Cue::land, 172844}, {Cue::close, 115244}, {Cue::chime, 499244},     {Cue::brush, 211244},
                 {Cue::seal, 249644}, {Cue::undo, 211244},  {Cue::attention, 230444}, {Cue::open, 134444}};
    for (const auto &each : cases)
        EXPECT_EQ(SoundBank::data(each.cue, 0, Voice::water)->size(), each.bytes) << SoundBank::name(each.cue);
    const std::vector<std::uint8_t> &land = *SoundBank::data(Cue::land, 0, Voice::glass);
    EXPECT_EQ(u32(land, 4), 172836u);
    EXPECT_EQ(u32(land, 40), 172800u);
}

TEST(SoundBank, NotesThatSoundAlikeShareOneEntry)
{
    const SoundBank::Wav first = SoundBank::data(Cue::land, 1, Voice::water);
    // Only the note's distance from zero counts, modulo 5: 6, -1 and -6 all become 1.
    for (const int note : {1, 6, -1, -6}) {
        EXPECT_EQ(SoundBank::key(Cue::land, note, Voice::water), "water-land-1") << note;
        EXPECT_EQ(*SoundBank::data(Cue::land, note, Voice::water), *first) << note;
    }
    for (const int note : {3, 8, -3, 13})
        EXPECT_EQ(SoundBank::key(Cue::land, note, Voice::mallet), "mallet-land-3") << note;
    EXPECT_EQ(SoundBank::key(Cue::seal, 4, Voice::glass), "glass-seal-0");
    EXPECT_EQ(*SoundBank::data(Cue::seal, 4, Voice::glass), *SoundBank::data(Cue::seal, 0, Voice::glass));
    // The lowest int has no positive counterpart, so its sign can't simply be dropped before the
    // remainder is taken; 2147483648 modulo 5 is 3.
    EXPECT_EQ(SoundBank::key(Cue::land, std::numeric_limits<int>::min(), Voice::water), "water-land-3");
}

TEST(SoundBank, SamplesStayInsideTheirRangeAndFadeOut)
{
    for (const Cue cue : allCues)
        for (const Voice voice : allVoices)
            for (const int note : cue == Cue::land ? std::vector{0, 1, 2, 3, 4} : std::vector{0}) {
                SCOPED_TRACE(SoundBank::key(cue, note, voice));
                const std::vector<std::uint8_t> &wav = *SoundBank::data(cue, note, voice);
                const std::vector<int> left = channel(wav, 0);
                const std::vector<int> right = channel(wav, 1);
                int peak = 0;
                double sum = 0;
                const std::size_t opening = std::min<std::size_t>(left.size(), 19200);
                for (std::size_t i = 0; i < left.size(); ++i) {
                    EXPECT_NE(left[i], -32768);
                    EXPECT_NE(right[i], -32768);
                    peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
                    if (i < opening)
                        sum += double(left[i]) * left[i] + double(right[i]) * right[i];
                }
                // 0.8 of 32767, rounded down.
                EXPECT_LE(peak, 26213);
                // An RMS of 0.1 of full scale over the first 0.4 s, unless a peak reached 0.8.
                const double rms = std::sqrt(sum / double(2 * opening)) / 32767;
                EXPECT_TRUE(rms > 0.099 || peak >= 26212) << rms << " " << peak;
                // Faded to 1/12000 of the loudest sample possible.
                EXPECT_LE(std::abs(left.back()), 3);
                EXPECT_LE(std::abs(right.back()), 3);
            }
}

TEST(SoundBank, RenderingIsRepeatable)
{
    // render is called directly, since two calls to data could hand back the same buffer and prove
    // nothing.
    for (const Cue cue : allCues)
        EXPECT_EQ(SoundBank::render(cue, 3, Voice::mallet), SoundBank::render(cue, 3, Voice::mallet))
            << SoundBank::name(cue);
}

TEST(SoundBank, LandNotesSpreadFromLeftToRight)
{
    // Before the room's first echo (its shortest comb, 850 frames) both channels hold the dry note alone.
    const auto balance = [](int note) {
        const std::vector<std::uint8_t> &wav = *SoundBank::data(Cue::land, note, Voice::glass);
        std::vector<int> left = channel(wav, 0);
        std::vector<int> right = channel(wav, 1);
        left.resize(800);
        right.resize(800);
        // Runs from -1 for all left to 1 for all right: 0.6 of the energy on the left and 0.4 on
        // the right give -0.2. Silence would give NaN, which fails every check below.
        return (energy(right) - energy(left)) / (energy(right) + energy(left));
    };
    EXPECT_NEAR(balance(2), 0, 0.001);
    EXPECT_LT(balance(0), -0.2);
    EXPECT_LT(balance(1), -0.1);
    EXPECT_GT(balance(3), 0.1);
    EXPECT_GT(balance(4), 0.2);
}

TEST(SoundBank, EachLandNoteSoundsItsPitch)
{
    // These are D5, E5, F sharp 5, A5 and B5. Neighbours are at least 12% apart, so the 2%
    // allowed, about 12 Hz at the lowest, can't let a wrong note pass.
    const double pitches[] = {587.33, 659.26, 739.99, 880.0, 987.77};
    for (const Voice voice : allVoices)
        for (int note = 0; note < 5; ++note) {
            const double found = strongestFrequency(channel(*SoundBank::data(Cue::land, note, voice), 0));
            EXPECT_NEAR(found, pitches[note], pitches[note] * 0.02) << SoundBank::key(Cue::land, note, voice);
        }
}
