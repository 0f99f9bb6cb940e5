// The synthesised sound cues: each cue, note and voice rendered once into a complete WAV file in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pellam::SoundBank {

// The cues, in their fixed order.
enum class Cue { brush, land, seal, chime, undo, attention, open, close };
inline constexpr int cueCount = 8;
// The voices the user picks from, in the order of the stored preference.
enum class Voice { mallet, glass, water };
inline constexpr int voiceCount = 3;

// Frames per second of every cue; stereo, 16-bit.
inline constexpr int frameRate = 48000;
inline constexpr int headerBytes = 44;

// Shared, never changed once made.
using Wav = std::shared_ptr<const std::vector<std::uint8_t>>;

// The cue's stored name ("brush", "land", …) and the voice's ("mallet", "glass", "water").
const char *name(Cue cue);
const char *name(Voice voice);
// The note a cue sounds: for `land` the absolute value modulo 5 (its pitch), for every other cue 0.
int normalNote(Cue cue, int note);
// The cache key of a cue, note and voice, such as "water-land-1".
std::string key(Cue cue, int note, Voice voice);
// The cue's length in frames.
int frames(Cue cue);

// The cue as a WAV file: a 44-byte header, then 16-bit little-endian samples, left then right. Any thread; the
// first call for a key renders on the caller's thread (outside the cache's lock; two threads missing at once both
// render and the later store wins), later calls share the cached data for the process's life. Never fails: every
// note is accepted.
Wav data(Cue cue, int note, Voice voice);
// The same WAV file rendered afresh, without the cache: for `data` and for timing the synthesis. Any thread.
std::vector<std::uint8_t> render(Cue cue, int note, Voice voice);

} // namespace pellam::SoundBank
