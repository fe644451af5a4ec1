#pragma once
// How a front end sets the engine up beyond the systems themselves: where baked nav meshes go,
// and, headless, the rules that keep a run a pure function of its arguments (background loads
// and builds finish at fixed frames, never by the wall clock).
#include "app/headless/options.h"
#include "engine/runtime/world.h"

namespace corvane::app {

// Frames after its request at whose end a headless background scene load is ready.
inline constexpr int kHeadlessLoadFrames = 2;

void apply_engine_settings(World& world, const Options& options, bool headless);
// Background loads and nav-mesh builds at fixed frames (headless runs, window demos), or truly
// in the background (a person playing).
void set_reproducible(World& world, bool reproducible);

}  // namespace corvane::app
