/*
 * Keeps the journal that the scene tests read, and writes the recorder's awake entry into it.
 */
#include "test_recorder.h"

#include "engine/runtime/game_object.h"

namespace corvane::testing {

std::vector<std::string>& scene_journal() {
  // Built on first use, so it exists whenever a hook or component first writes.
  static std::vector<std::string> entries;
  return entries;
}

void TestRecorder::awake() {
  std::string entry = label + ".awake";
  if (peer) entry += " peer=" + peer->name();
  scene_journal().push_back(entry);
}

CORVANE_REGISTER_COMPONENT(TestRecorder);

}  // namespace corvane::testing
