// The shipped mission scene's sound wiring: the opening order and the calm music at the start,
// the soldiers' deaths and the wave call, combat music on the alert, the verdict, and the HUD's
// click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_fixture.h"
#include "engine/runtime/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"

namespace corvane::game::testing {
namespace {

class MissionAudio : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    AppServices::reset();
    Prefs::reset_fallback();
    process_state().level_no = 1;
    auto error = w->system<SceneManager>().load_scene_now("1");
    ASSERT_FALSE(error) << error->text();
    w.step();
  }
  void TearDown() override {
    AppServices::reset();
    AudioFixture::TearDown();
  }
  std::vector<std::string> prefixes(const std::string& on) {
    std::vector<std::string> out;
    for (const auto& c : clips_heard(on)) out.push_back(c.substr(0, c.find_last_of('_')));
    return out;
  }
};

TEST_F(MissionAudio, StartWaveAlertAndVerdictAreHeard) {
  EXPECT_EQ(clips_heard("music"), std::vector<std::string>{"music/calm"});
  w->send(*w->find("game_starter"), "start_the_game"_n);
  w.step(2);
  ASSERT_FALSE(clips_heard("announcer").empty());
  EXPECT_EQ(prefixes("announcer")[0], "voice/kill_them_all");  // level 1 always opens with it
  EXPECT_EQ(clips_heard("main_camera"), std::vector<std::string>{"sfx/button"});  // the click
  // The opening soldiers fall together: one death call (the second does not restart it), then
  // the first wave.
  for (GameObject* soldier : w->find_all_with_tag("enemy_soldier"_n))
    w->send(*soldier, "damage_is"_n, Value(10000.0f));
  run(5);
  auto said = prefixes("announcer");
  ASSERT_GE(said.size(), 3u);
  EXPECT_EQ(said[1], "voice/enemy_down");
  EXPECT_EQ(said[2], "voice/wave");
  w->send(*w->find_with_tag("ingame_music"_n), "change_music"_n, Value(int32_t{2}));
  EXPECT_EQ(clips_heard("music").back(), "music/combat");
  w->send(*w->find("HUD"), "player_dead"_n);
  EXPECT_EQ(prefixes("announcer").back(), "voice/mission_failed");
}

}  // namespace
}  // namespace corvane::game::testing
