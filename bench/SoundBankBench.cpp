// How long each sound cue takes to synthesise, in each voice, beside the cue's own length: the first use of a cue
// renders on the main thread, so the longest must render far faster than it plays.
#include "Look/SoundBank.h"

#include <benchmark/benchmark.h>

using namespace pellam;

namespace {

void renderCue(benchmark::State &state)
{
    const auto cue = SoundBank::Cue(state.range(0));
    const auto voice = SoundBank::Voice(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(SoundBank::render(cue, 0, voice));
    const double seconds = double(SoundBank::frames(cue)) / SoundBank::frameRate;
    state.SetLabel(SoundBank::key(cue, 0, voice));
    state.counters["cueSeconds"] = seconds;
    // Seconds of sound made per second of work: how many times faster than real time.
    state.counters["timesRealTime"] =
        benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(renderCue)
    ->ArgsProduct({benchmark::CreateDenseRange(0, SoundBank::cueCount - 1, 1),
                   benchmark::CreateDenseRange(0, SoundBank::voiceCount - 1, 1)})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
