// The engine's spread printed beside a peer's from the same run, with their ratio and the ratio wanted, also kept on
// the benchmark's counters.
#pragma once

#include "Spread.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

// Seconds of each side over the benchmark's rounds.
struct Beside
{
    Spread engine;
    Spread peer;
};

// Each round runs `peer`, then `engine`, whose seconds are the round's time (the benchmark uses manual time).
template <typename Engine, typename Peer> Beside timeBeside(benchmark::State &state, Engine engine, Peer peer)
{
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(peer());
        theirs.push_back(double(timer.nsecsElapsed()) / 1e9);
        timer.restart();
        benchmark::DoNotOptimize(engine());
        ours.push_back(double(timer.nsecsElapsed()) / 1e9);
        state.SetIterationTime(ours.back());
    }
    return {spreadOf(ours), spreadOf(theirs)};
}

// Two rows labelled `ours` and `theirs`, the figures in `unit` ("s" or "ms"), then "engine / theirs".
inline void printBeside(benchmark::State &state, const char *ours, const Spread &engine, const char *theirs,
                        const Spread &peer, const char *unit, double wantedRatio)
{
    for (const auto &[label, spread] : {std::pair{ours, engine}, std::pair{theirs, peer}})
        std::printf("%-22s min %8.3f %s  median %8.3f %s  max %8.3f %s\n", label, spread.min, unit, spread.median, unit,
                    spread.max, unit);
    std::printf("engine / %s: %.2f (medians), %.2f (minimums); wanted: <= %.1f\n", theirs, engine.median / peer.median,
                engine.min / peer.min, wantedRatio);
    state.counters["ratio"] = engine.median / peer.median;
    state.counters["wanted ratio"] = wantedRatio;
}
