/*
 * Carries a run's settings and saved progress from a recording to its replay. recorded_run() notes
 * them when a recording begins; on replay apply_recording() fills the options before the session
 * is built from them, and apply_recorded_prefs() fills the store once there is one.
 */
#include "app/headless/replay.h"

#include "engine/store/store.h"

namespace corvane::app {

void apply_recording(Options& o, const InputScript& script) {
  if (!script.recorded) return;
  const RecordedRun& r = *script.recorded;
  if (!o.seed && r.seed) o.seed = r.seed;
  // Level and scene are taken as a pair, so a level from the command line is never mixed with a
  // recorded scene.
  if (!o.level && o.scene.empty()) {
    o.level = r.level;
    o.scene = r.scene;
  }
  if (o.platform == "desktop" && !r.platform.empty()) o.platform = r.platform;
  // The size also goes as a pair: 1280x800 on the command line keeps both its numbers.
  if (o.width == 1280 && o.height == 720 && r.size) {
    o.width = static_cast<int>(r.size->x);
    o.height = static_cast<int>(r.size->y);
  }
}

bool apply_recorded_prefs(Store& store, const Options& o, const InputScript& script,
                          std::string& error) {
  // Prefs given by file replace the recorded ones entirely; the two are not merged.
  if (!o.prefs_in.empty() || !script.recorded || !script.recorded->prefs) return true;
  const StoreResult r = store.import_json(*script.recorded->prefs);
  if (!r.ok) error = "the recording's prefs: " + r.error;
  return r.ok;
}

RecordedRun recorded_run(const Options& o, uint64_t seed, const Store& store, bool autoplay) {
  RecordedRun r;
  r.seed = seed;
  r.level = o.level;
  r.scene = o.scene;
  r.platform = o.platform;
  r.size = Vec2{static_cast<float>(o.width), static_cast<float>(o.height)};
  r.autoplay = autoplay;
  // A recording is JSON, so bytes that are not UTF-8 are kept as \xHH text.
  r.prefs = store.export_json(NonUtf8::Escape);
  return r;
}

}  // namespace corvane::app
