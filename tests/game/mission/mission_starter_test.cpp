/*
 * Checks how a mission is set up and started, by building a small scene from JSON and watching
 * what MissionStarter does to it. Building the scene already picks the level, places its layout
 * and puts the opening enemies at its positions; the first frame shows the start panel with time
 * stopped, and start_the_game() then begins play. Stored level, Prefs, layouts and the random seed
 * therefore have to be set before build_mission() whenever the build is to use them. The last
 * tests cover the panel's videos and the rewards they write to Prefs.
 */
#include "game/mission/mission_starter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../services/fake_host.h"
#include "engine/runtime/transform.h"
#include "engine/services/services.h"
#include "game/core/mission_items.h"
#include "game/core/names.h"
#include "game/mission/mission_hud.h"
#include "game/services/host_gateway.h"
#include "mission_fixture.h"

namespace corvane::game::testing {
namespace {

// Stands in for the consumables controller: counts the refreshes it is asked for.
class store_item_controller : public Component, public MissionItems {
  // The other two item calls do nothing, so the refresh count is the one effect a test can observe
  // here.
  CORVANE_COMPONENT(store_item_controller)
 public:
  static void describe(ComponentDescriber<store_item_controller>& d) {
    d.op<&store_item_controller::calculate_variable_values>("calculate_variable_values");
  }
  void calculate_variable_values() override { ++refreshes; }
  void call_air_strike() override {}
  void use_med_kit() override {}
  int refreshes = 0;
};

// Position i lies at x = 10 * i inside the layout, so an enemy's x tells which position it was
// given. The player's standing point is added even when n is 0.
json positions(int n) {
  json children = json::array();
  for (int i = 0; i < n; ++i)
    children.push_back(
        {{"name", "p" + std::to_string(i)}, {"transform", {{"position", {i * 10, 0, 0}}}}});
  children.push_back({{"name", "stand"}, {"transform", {{"position", {1, 2, 3}}}}});
  return children;
}

// Each entry of elements is an index into the starter's prefabs_enemy_objs: 0 is soldier, 1 is
// heli, 2 is humvee. The position names in refs must match the children made by positions().
json layout(const std::string& name, int n_positions, const std::vector<int>& elements) {
  json refs = json::array();
  for (int i = 0; i < n_positions; ++i) refs.push_back("p" + std::to_string(i));
  return {{"name", name},
          {"tag", "env"},
          {"components",
           {{{"type", "array_start_pos"},
             {"array_enemy_pos", refs},
             {"level_elements", elements},
             {"player_start_pos", "stand"}}}},
          {"children", positions(n_positions)}};
}

class GameStarterTest : public MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    for (const char* kind : {"soldier", "heli", "humvee"})
      content_->add_json("template", kind, {{"name", kind}});
    set_layouts(4, {0, 2, 1, 0, 0});
  }
  // Call this before build_mission(), which builds the layout from these templates. env_b has
  // positions but no elements, so level 2 opens without enemies.
  void set_layouts(int n_positions, const std::vector<int>& elements) {
    content_->add_json("template", "env_a", layout("env_a", n_positions, elements));
    content_->add_json("template", "env_b", layout("env_b", 2, {}));
  }

  // The HUD, the player, the starter with two levels, and the start panel's objects.
  void build_mission(const json& starter_overrides = json::object(), bool with_store = false) {
    // Both env arrays start with a null because levels count from 1 and index the arrays directly.
    // The null in start_objs checks that an empty entry there is tolerated.
    json starter = {{"type", "game_starter"},
                    {"prefabs_enemy_objs", {"soldier", "heli", "humvee"}},
                    {"env_array", {nullptr, "env_a", "env_b"}},
                    {"env_array_pos", {nullptr, "pos1", "pos2"}},
                    {"level_show_text", "level_text"},
                    {"start_panel", "start_panel"},
                    {"start_objs", {"spawner", nullptr}},
                    {"tutorials", "tutorials"},
                    {"medicText", "medic_text"},
                    {"airText", "air_text"},
                    {"guns", {"g2", "g3", "g4", "g5", "g6"}}};
    // Overrides replace whole top-level keys and are not merged into them, so a test that changes
    // one array entry has to pass the full array.
    starter.update(starter_overrides);
    json objects = {
        {{"name", "starter"}, {"components", {starter}}},
        {{"name", "hud"}, {"tag", "ingamegui"}, {"components", {{{"type", "InGameGUI"}}}}},
        {{"name", "player"}, {"tag", "Player"}},
        {{"name", "announcer"}, {"tag", "interactive_sound"}},
        {{"name", "camera"}, {"tag", "MainCamera"}},
        {{"name", "tut"}, {"tag", "tut_manager"}},
        {{"name", "pos1"}, {"transform", {{"position", {100, 0, 0}}}}},
        {{"name", "pos2"}, {"transform", {{"position", {200, 0, 0}}}}},
        text_object("level_text"),
        text_object("medic_text"),
        text_object("air_text"),
        {{"name", "start_panel"}},
        {{"name", "spawner"}},
        {{"name", "tutorials"}, {"active", false}},
        {{"name", "g2"}},
        {{"name", "g3"}},
        {{"name", "g4"}},
        {{"name", "g5"}},
        {{"name", "g6"}},
        {{"name", "constant"}, {"components", {{{"type", "Constant"}}}}}};
    build(objects);
    // The store joins after the scene is built, and just for tests that ask for it; the others
    // show that the starter works without one.
    if (with_store) w->create_object("store").add_component<store_item_controller>();
  }
  MissionStarter& starter() { return component<MissionStarter>("starter"); }
  MissionHud& hud() { return component<MissionHud>("hud"); }

  // Opening enemies in creation order.
  std::vector<GameObject*> enemies() {
    std::vector<GameObject*> roots, out;
    w->roots(roots);
    for (GameObject* r : roots)
      if (r->name() == "soldier" || r->name() == "heli" || r->name() == "humvee") out.push_back(r);
    return out;
  }
  std::vector<int> spawn_ids() {
    std::vector<int> out;
    for (const auto& m : w.messages_named("my_spawn_id")) out.push_back(m.arg.as_int());
    return out;
  }
};

TEST_F(GameStarterTest, OpeningEnemiesWalkThePositionsFromTheDrawnOne) {
  process_state().level_no = 1;
  // The seed is chosen so that the first draw gives 2, and has to be set before the build, which
  // makes that draw.
  seed_so_that([] { return Random::range(0, 4) == 2; });
  build_mission();
  auto placed = enemies();
  ASSERT_EQ(placed.size(), 5u);
  const std::vector<std::string> kinds = {"soldier", "humvee", "heli", "soldier", "soldier"};
  // Enemy i stands at position (2 + i) % 4, so after p3 the walk returns to p0. The fifth enemy
  // shares p2 with the first.
  const std::vector<float> xs = {20, 30, 0, 10, 20};  // p2 p3 p0 p1 p2, env at x = 100
  for (size_t i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(placed[i]->name(), kinds[i]);
    EXPECT_EQ(placed[i]->transform().position(), Vec3(100 + xs[i], 0, 0)) << i;
  }
  // Just the three soldiers are told a spawn id, and it is the index of their position: p2, p1 and
  // p2 again. The humvee at p3 and the heli at p0 get none.
  EXPECT_EQ(spawn_ids(), (std::vector<int>{2, 1, 2}));
}

struct PlacementCase {
  const char* name;
  int n_positions;
  std::vector<int> elements;
  size_t placed;
  size_t bad_lines;
  // Ids are listed in the order the soldiers are placed.
  std::vector<int> ids;  // with the first draw forced to 0
};

class Placement : public GameStarterTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, BadEntriesAreLoggedAndSkipped) {
  const PlacementCase& k = GetParam();
  set_layouts(k.n_positions, k.elements);
  process_state().level_no = 1;
  seed_so_that([&] { return Random::range(0, k.n_positions) == 0; });
  build_mission();
  EXPECT_EQ(enemies().size(), k.placed);
  EXPECT_EQ(w.log().count("see your input regarding generation of the enemies"), k.bad_lines);
  EXPECT_EQ(spawn_ids(), k.ids);
}

// A bad kind does not use up a position: in {0, 7, 0} the second soldier still gets p1, hence ids
// 0 and 1. With two positions, three soldiers get 0, 1, 0. Having enemies but no positions logs
// one line for the whole layout, not one per enemy, and having neither logs nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, Placement,
    ::testing::Values(PlacementCase{"bad_kind_skipped", 3, {0, 7, 0}, 2, 1, {0, 1}},
                      PlacementCase{"negative_kind", 3, {-1, 0}, 1, 1, {0}},
                      PlacementCase{"wraps_around", 2, {0, 0, 0}, 3, 0, {0, 1, 0}},
                      PlacementCase{"no_positions", 0, {0, 1}, 0, 1, {}},
                      PlacementCase{"no_enemies", 0, {}, 0, 0, {}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

struct LevelCase {
  const char* name;
  int stored_level;
  bool short_positions;  // env_array_pos has no entry for level 2
  int level;
  bool logged;
  const char* env;
};

class LevelNormalisation : public GameStarterTest,
                           public ::testing::WithParamInterface<LevelCase> {};

// The corrected level is also written back to process_state(), so code that reads it later agrees
// with the layout that was built.
TEST_P(LevelNormalisation, OutOfRangeLevelsPlayLevelOne) {
  const LevelCase& k = GetParam();
  process_state().level_no = k.stored_level;
  json overrides = json::object();
  if (k.short_positions) overrides["env_array_pos"] = {nullptr, "pos1"};
  build_mission(overrides);
  EXPECT_EQ(starter().level_no(), k.level);
  EXPECT_EQ(process_state().level_no, k.level);
  EXPECT_EQ(w.log().contains("level number is greater than what we have made"), k.logged);
  EXPECT_NE(w->find(k.env), nullptr);
  // One tagged layout means that the rejected level's environment was not built beside the
  // fallback.
  EXPECT_EQ(w->count_with_tag(tags::env), 1);
  // The layout put the player on its standing point before the first frame.
  w.step();
  Vec3 env_at = w->find(k.env)->transform().position();
  // The standing point is relative to the layout: on level 1, with the layout at x = 100, the
  // player ends at (101, 2, 3).
  EXPECT_EQ(find("player").transform().position(), env_at + Vec3(1, 2, 3));
}

// The arrays have three entries with index 0 unused, so levels 1 and 2 are valid. Zero becomes 1
// without a log line, while 3 and -4 are logged. A level must have an entry in both arrays, so
// level 2 also falls back when env_array_pos ends at index 1.
INSTANTIATE_TEST_SUITE_P(Table, LevelNormalisation,
                         ::testing::Values(LevelCase{"zero", 0, false, 1, false, "env_a"},
                                           LevelCase{"one", 1, false, 1, false, "env_a"},
                                           LevelCase{"two", 2, false, 2, false, "env_b"},
                                           LevelCase{"beyond", 3, false, 1, true, "env_a"},
                                           LevelCase{"negative", -4, false, 1, true, "env_a"},
                                           LevelCase{"positions_too_short", 2, true, 1, true,
                                                     "env_a"}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// An empty entry inside the array's range is not treated as a bad level: nothing is built, and
// there is no fallback to another environment.
TEST_F(GameStarterTest, EmptyEnvironmentEntryBuildsNothing) {
  process_state().level_no = 1;
  build_mission({{"env_array", {nullptr, nullptr, "env_b"}}});
  EXPECT_EQ(w->count_with_tag(tags::env), 0);
  EXPECT_TRUE(enemies().empty());
}

// With this flag set the stored level is left as it was, and no layout is made for it.
TEST_F(GameStarterTest, PlayItIsBuildsNoLevel) {
  process_state().level_no = 2;
  build_mission({{"play_it_is", true}});
  EXPECT_EQ(w->count_with_tag(tags::env), 0);
  EXPECT_EQ(process_state().level_no, 2);
}

TEST_F(GameStarterTest, StartPanelFreezesTheGame) {
  process_state().level_no = 2;
  build_mission();
  // Frames still step while the time scale is 0, so this shows that the panel stays up until
  // something starts the game.
  w.step(10);
  EXPECT_EQ(w->time().time_scale(), 0.0f);
  EXPECT_EQ(hud().mode(), HudMode::StartPanel);
  EXPECT_FALSE(find("spawner").active_self());
  EXPECT_EQ(text("level_text"), "2");
  EXPECT_FALSE(hud().can_fire());
}

TEST_F(GameStarterTest, StartPanelShowsTheItemsTheSaveHolds) {
  // Stored before the build so that the counts are there when the panel fills its labels.
  Prefs::set_int("medic_pack_count", 4);
  Prefs::set_int("air_strike_count", 3);
  build_mission();
  w.step();
  EXPECT_EQ(text("medic_text"), "4");
  EXPECT_EQ(text("air_text"), "3");
}

// What one mission left behind (kills, zoom, rockets) is gone before the next one's objects
// are made; what the process carries (the level chosen) stays.
TEST_F(GameStarterTest, ANewMissionStartsFromFreshMissionState) {
  process_state().level_no = 2;
  MissionState& left = mission_state();
  left.soldier_killed = 5;
  left.headshots = 2;
  left.heli_destroyed = left.humvee_destroyed = 1;
  left.waves_completed = left.zooming = left.ignore_look_limits = true;
  left.zoom_index = 3;
  build_mission();
  // Comparing with a default-built state keeps these checks right if a default changes.
  const MissionState fresh;
  const MissionState& now = mission_state();
  EXPECT_EQ(now.soldier_killed, fresh.soldier_killed);
  EXPECT_EQ(now.headshots, fresh.headshots);
  EXPECT_EQ(now.heli_destroyed + now.humvee_destroyed, 0);
  EXPECT_FALSE(now.waves_completed);
  EXPECT_FALSE(now.zooming);
  EXPECT_FALSE(now.ignore_look_limits);
  EXPECT_EQ(now.zoom_index, 0);
  EXPECT_EQ(process_state().level_no, 2);
}

TEST_F(GameStarterTest, StartingPlay) {
  process_state().level_no = 1;
  build_mission();
  // The first frame puts up the start panel, so start_the_game() is called from the same state a
  // player would see.
  w.step();
  starter().start_the_game();
  EXPECT_EQ(w->time().time_scale(), 1.0f);
  EXPECT_EQ(hud().mode(), HudMode::Playing);
  EXPECT_TRUE(find("spawner").active_self());
  EXPECT_TRUE(find("tutorials").active_self());
  EXPECT_FALSE(find("start_panel").active_self());
  EXPECT_FALSE(starter().enabled());
  EXPECT_TRUE(process_state().voice_overs_enabled);
  EXPECT_EQ(count("custom_start"), 1u);
  EXPECT_EQ(count("play_click_sound"), 1u);
  EXPECT_EQ(count("play_kill_them_all"), 1u);  // always on level 1
  EXPECT_EQ(w.log().count("changeState9"), 1u);
}

TEST_F(GameStarterTest, SecondStartOnlyReactivatesTheTutorials) {
  process_state().level_no = 1;
  build_mission();
  w.step();
  starter().start_the_game();
  // Both objects are flipped by hand to tell the two effects apart: a second call turns the
  // tutorials back on but leaves the panel as it finds it. The totals below span both calls, so 1
  // means the second added nothing.
  find("tutorials").set_active(false);
  find("start_panel").set_active(true);
  starter().start_the_game();
  EXPECT_TRUE(find("tutorials").active_self());
  EXPECT_TRUE(find("start_panel").active_self());
  EXPECT_EQ(count("play_click_sound"), 1u);
  EXPECT_EQ(count("play_kill_them_all"), 1u);
  EXPECT_EQ(w.log().count("changeState9"), 1u);
}

TEST_F(GameStarterTest, FiringIsAllowedThreeTenthsAfterTheStart) {
  process_state().level_no = 1;
  build_mission();
  w.step();
  starter().start_the_game();
  // The two waits bracket the 0.3 seconds: 0.25 is still too early, and 0.35 in total is past it.
  w.run_for(0.25f);
  EXPECT_FALSE(hud().can_fire());
  w.run_for(0.1f);
  EXPECT_TRUE(hud().can_fire());
}

struct AnnouncerCase {
  const char* name;
  int level;
  int draw;
  bool sent;
};

class KillThemAll : public GameStarterTest, public ::testing::WithParamInterface<AnnouncerCase> {};

TEST_P(KillThemAll, LevelOneAlwaysOthersOnADrawOfZero) {
  const AnnouncerCase& k = GetParam();
  process_state().level_no = k.level;
  build_mission();
  w.step();
  // Seeded after the build and the first frame, so that draws made there cannot shift the one
  // under test.
  seed_so_that([&] { return Random::range(0, 2) == k.draw; });
  starter().start_the_game();
  EXPECT_EQ(count("play_kill_them_all"), k.sent ? 1u : 0u);
}

// Level 1 is forced to draw 1, the value that keeps level 2 silent, to show that the draw does not
// matter there.
INSTANTIATE_TEST_SUITE_P(Table, KillThemAll,
                         ::testing::Values(AnnouncerCase{"level1_draw1", 1, 1, true},
                                           AnnouncerCase{"level2_draw0", 2, 0, true},
                                           AnnouncerCase{"level2_draw1", 2, 1, false}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// The number at the end of the key is the weapon number. The guns array starts at weapon 2, so
// weapon 4 is its entry at index 2.
TEST_F(GameStarterTest, UnlockedWeaponsHideOnlyTheirButtons) {
  Prefs::set_int("weapons_unlocked_4", 1);
  build_mission();
  w.step();
  const std::vector<std::pair<const char*, bool>> shown = {
      {"g2", true}, {"g3", true}, {"g4", false}, {"g5", true}, {"g6", true}};
  for (const auto& [name, active] : shown) EXPECT_EQ(find(name).active_self(), active) << name;
}

struct VideoCase {
  const char* name;
  void (MissionStarter::*press)();
  const char* key;
  const char* label;
};

class StartPanelVideos : public GameStarterTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(StartPanelVideos, EachCompletedVideoGrantsOneMore) {
  const VideoCase& k = GetParam();
  build_mission(json::object(), true);
  w.step();
  auto* store = w->find("store")->get_component<store_item_controller>();
  // Written after the first frame, when the labels were already filled. Ending at 4 shows that
  // each grant adds to the stored count, 2 + 1 + 1, and not to a value remembered from the start.
  Prefs::set_int(k.key, 2);
  (starter().*k.press)();
  (starter().*k.press)();
  EXPECT_EQ(Prefs::get_int(k.key, 0), 4);
  EXPECT_EQ(text(k.label), "4");
  // One refresh for each grant keeps the store in step with Prefs. The videos finish within the
  // click here, so no frame has to pass before checking.
  EXPECT_EQ(store->refreshes, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartPanelVideos,
    ::testing::Values(VideoCase{"medic", &MissionStarter::on_med_kit_video_clicked,
                                "medic_pack_count", "medic_text"},
                      VideoCase{"air", &MissionStarter::on_air_strike_video_clicked,
                                "air_strike_count", "air_text"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(GameStarterTest, UnlockVideoHidesThatWeaponsButton) {
  build_mission();
  w.step();
  // Goes through the message name with the weapon number as its argument, so the name and the
  // int32_t type are part of what is tested.
  w->send(find("starter"), Name("OnClickInGameUnlock"), Value(int32_t{5}));
  EXPECT_EQ(Prefs::get_int("weapons_unlocked_5", 0), 1);
  EXPECT_FALSE(find("g5").active_self());
  EXPECT_TRUE(find("g4").active_self());
}

// Here the video does not finish within the click: the host is asked to open it, and the reward
// arrives later as a separate event. Until then neither the key nor the button may change.
TEST_F(GameStarterTest, LiveVideoGrantsOnlyOnSuccessEvenAfterTheSceneIsGone) {
  Services android(ServicesConfig{PlatformId::Android, true});
  FakeHost host;
  AppServices::use(&android);
  AppServices::use_host(&host);
  build_mission();
  // Test mode has to be off before the click for the request to reach the fake host.
  component<HostGateway>("constant").test_mode = false;
  w.step();
  starter().on_unlock_weapon_clicked(3);
  EXPECT_EQ(host.calls, std::vector<std::string>{"openVideo"});
  EXPECT_FALSE(Prefs::has_key("weapons_unlocked_3"));
  EXPECT_TRUE(find("g3").active_self());
  w->destroy(find("starter"));
  w.step();
  // The gateway sits on its own object and outlives the starter. The pending reward must still be
  // stored, without touching the destroyed starter or its buttons.
  HostGateway::instance->fire_reward_event();
  EXPECT_EQ(Prefs::get_int("weapons_unlocked_3", 0), 1);
  EXPECT_TRUE(find("g3").active_self());  // no panel left to update
}

}  // namespace
}  // namespace corvane::game::testing
