#pragma once
// Record and replay around a session: what a recording notes of the run it came from, and how a
// replay takes from it whatever its own command line leaves unsaid (seed, level or scene,
// platform, screen size, and the saved progress the run began with), so that
// `run --headless --input rec.json` plays the recorded run again.
#include <string>

#include "app/headless/input_script.h"
#include "app/headless/options.h"

namespace corvane {
class Store;
}

namespace corvane::app {

// Options left at their defaults take the recording's values.
void apply_recording(Options& options, const InputScript& script);
// The recording's prefs into a store that no --prefs-in filled; false with a one-line error.
bool apply_recorded_prefs(Store& store, const Options& options, const InputScript& script,
                          std::string& error);
// What a recording made now, before the first scene loads, says of its run.
RecordedRun recorded_run(const Options& options, uint64_t seed, const Store& store, bool autoplay);

}  // namespace corvane::app
