// The version numbers of the naming engine and of content reading, kept with every stored reading and answer.
#pragma once

#include "Reading/ContentCache.h"

namespace pellam::Engine {

// Raising a number drops the readings and model answers stored under the old one.
inline constexpr int version = 8;
inline constexpr int reading = ContentCache::engine;

} // namespace pellam::Engine
