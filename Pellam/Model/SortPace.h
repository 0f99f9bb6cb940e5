// How fast a folder page's sort is shown: the pause after each file, the flights, the landing and the page updates.
#pragma once

#include "Look/DisplaySettings.h"

#include <QtGlobal>

#include <chrono>

namespace pellam {

// A plain value, pure; any thread.
struct SortPace
{
    // Seconds paused after each file is shown; 0 pauses not at all.
    double step = 0;
    // Seconds one file's flight to its card takes.
    double flightTime = 0;
    // Seconds the last flights are given to land before the sort finishes; 0 waits not at all.
    double landing = 0;
    // Seconds at least between two updates of the page.
    double flushInterval = 0;
    // The updates animate with the quick spring; a big sort updates without animation.
    bool snaps = false;

    // The show aims at a fixed length (2.8 s, or 1 s when quick) within a floor and a ceiling per file.
    static SortPace of(Motion motion, qsizetype files);

    // Up to this many files the page's updates animate and come at the shortest interval.
    static constexpr qsizetype animatedAtMost = 80;

    friend bool operator==(const SortPace &, const SortPace &) = default;
};

// Seconds as the model's pause takes them.
std::chrono::milliseconds inMilliseconds(double seconds);

} // namespace pellam
