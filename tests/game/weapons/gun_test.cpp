/*
 * Fires guns frame by frame and checks their states, counters, messages and HUD objects. The usual
 * path is player(), which builds the holder and its gun, then target(), which puts a box in the
 * line of fire, then hold() or a single holder->shoot(). Results are read back from the gun, from
 * mission state, and from the messages and log lines the test world records. Parameterised suites
 * run one body over tables of magazines, hit tags and kill-cam situations. The last test leaves
 * the gun out and flies the player's bullet mover alone.
 */
#include "game/weapons/gun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/render/camera.h"
#include "engine/runtime/world.h"
#include "engine/ui/slider.h"
#include "game/weapons/first_person_controller.h"
#include "game/weapons/gun_holder.h"
#include "game/weapons/player_bullet.h"
#include "game/weapons/zoom_button.h"
#include "weapons_fixture.h"

namespace corvane::game::testing {
namespace {

// Adds the animation clips, a shell template and a camera to the weapons fixture. Tests call
// player() before they shoot, because the holder does not exist until then.
class GunTest : public WeaponsFixture {
 protected:
  void SetUp() override {
    WeaponsFixture::SetUp();
    Prefs::set_int("weapon_sel_1", 0);  // the holder's single gun is number 0 here
    // The lengths feed the timings checked below: with a Reload clip of 1 s, the reload test
    // measures about 0.9 s from Reloading to Ready.
    w.content().add_json("animation_clip", "Shoot", {{"length", 0.1}, {"pose", "fire"}});
    w.content().add_json("animation_clip", "Reload", {{"length", 1.0}, {"pose", "reload"}});
    w.content().add_json("animation_clip", "Bolt", {{"length", 1.0}, {"pose", "aim"}});
    w.add_template("shell", R"({"name": "shell", "tag": "shell_case"})");
    camera();
  }

  // The player: holder, look controller and one gun, with its HUD pieces as children.
  Gun& player(const json& gun_fields = json::object(), bool with_source = false) {
    json gun = {{"type", "Gun"},
                {"Shell", "shell"},
                {"ShellSpawn", "gun"},
                {"head_shot_obj", "blip"},
                {"ingame_music", "music"},
                {"reloading", "reloading"},
                {"clip_size_panel", "clip_panel"},
                {"zoom_panel", "zoom_panel"},
                {"non_zoom_panel", "non_zoom_panel"}};
    // Merges key by key, so a test can add a field or replace one of the defaults above without
    // restating the rest.
    gun.update(gun_fields);
    json gun_components = {{{"type", "Animation"}, {"clips", {"Shoot", "Reload", "Bolt"}}}, gun};
    // The source does not play on awake, so it adds no sound of its own to those the audio test
    // counts.
    if (with_source) gun_components.push_back({{"type", "AudioSource"}, {"play_on_awake", false}});
    GameObject& p = spawn({{"name", "player"},
                           {"tag", "Player"},
                           {"components", {{{"type", "GunHanddle"}}, {{"type", "FPSController"}}}},
                           {"children",
                            {{{"name", "gun"}, {"components", gun_components}},
                             {{"name", "blip"}, {"active", false}},
                             {{"name", "reloading"}, {"active", false}},
                             {{"name", "music"}},
                             {{"name", "clip_panel"}},
                             {{"name", "zoom_panel"}, {"active", false}},
                             {{"name", "non_zoom_panel"}}}}});
    holder = p.get_component<GunHolder>();
    // One frame passes before the gun is handed over, because tests read its clip size and state
    // straight away.
    w.step(1);
    return *p.find_child("gun")->get_component<Gun>();
  }
  // Something the ray from the screen centre hits, 10 units ahead.
  // A spawned target carries what the spawners give soldiers and vehicles (birds have none).
  GameObject& target(std::string_view root_tag, bool head, bool spawned = true) {
    // The box is 2 units on a side and centred 10 units ahead, so its near face is at z = 9. The
    // golden-bullet test relies on that figure.
    json box = {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}}};
    json root = {{"name", "target"}, {"tag", root_tag}, {"transform", {{"position", {0, 0, 10}}}}};
    json own = json::array();
    if (spawned) own.push_back({{"type", "enemy_properties"}});
    // The box goes either on a head child or on the root, not on both. With a head, the root has
    // no collider, so the ray cannot score a body hit by accident.
    if (head)
      root["children"] = {{{"name", "head"}, {"tag", "head"}, {"components", box}}};
    else
      own.push_back(box[0]);
    root["components"] = own;
    return spawn(root);
  }
  // Another enemy out of the line of fire.
  void bystander(std::string_view name, std::string_view tag, bool spawned) {
    // It has no collider and stands 100 units to the side, so it changes which enemies are on the
    // field without being hit itself.
    json o = {{"name", name}, {"tag", tag}, {"transform", {{"position", {100, 0, 0}}}}};
    if (spawned) o["components"] = {{{"type", "enemy_properties"}}};
    spawn(o);
  }
  // Holds the fire button: a frame, then one request, until done() after a frame or the cap.
  template <class Done>
  void hold(Done done, int cap = 3000) {
    // The frame runs first, so done() sees the effect of the previous request, and no further
    // request follows once it is true. Reaching the cap returns silently, after 50 s at 60 frames
    // a second, so the caller's own checks have to notice it.
    for (int i = 0; i < cap; ++i) {
      w.step(1);
      if (done()) return;
      holder->shoot();
    }
  }

  // Null until player() has run; both hold() and the direct shoot() calls go through it.
  GunHolder* holder = nullptr;
};

TEST_F(GunTest, SemiAutomaticFiresOnceAnIntervalClipPlusOneShotsThenReloads) {
  Gun& gun = player({{"SemiAuto", true}});
  ASSERT_EQ(gun.clip_size_bullets(), 20);  // clip-size level 1, not a machine gun
  w.run_for(0.5f);
  std::vector<double> shots;
  hold([&] {
    // Nothing stands in the line of fire, so each shot raises shots_missed() by one. A count above
    // the number of recorded times means that a shot was fired in this frame.
    if (gun.shots_missed() > static_cast<int>(shots.size())) shots.push_back(w->time().time());
    return gun.state() == GunState::NeedsReload || gun.state() == GunState::Reloading;
  });
  // 20 rounds in the clip plus one more shot.
  ASSERT_EQ(shots.size(), 21u);
  EXPECT_EQ(gun.rounds_in_clip(), 0);
  for (size_t i = 1; i < shots.size(); ++i) {
    EXPECT_GT(shots[i] - shots[i - 1], 0.2 - 1e-6);
    // Requests come once a frame, so a shot can land a little after its 0.2 s interval is up. The
    // slack is two and a half frames, which allows gaps of up to about 0.242 s.
    EXPECT_LT(shots[i] - shots[i - 1], 0.2 + 2.5 / 60);
  }
  const int fired = gun.shots_missed();
  // The first hold may have stopped at NeedsReload, so this one carries on until the reload has
  // really begun and its start time can be taken.
  hold([&] { return gun.state() == GunState::Reloading; });
  EXPECT_TRUE(w->find("player/reloading"));
  const double reload_start = w->time().time();
  hold([&] { return gun.state() == GunState::Ready; });
  EXPECT_NEAR(w->time().time() - reload_start, 0.9, 0.05);
  EXPECT_EQ(gun.shots_missed(), fired);  // nothing fired while reloading
  EXPECT_EQ(gun.rounds_in_clip(), 20);   // the clip it started with, not ClipSize: upgrades last
  EXPECT_FALSE(w->find("player/reloading"));
  hold([&] { return gun.shots_missed() > fired; });
  EXPECT_EQ(gun.shots_missed(), fired + 1);
}

// Each action sounds the clip its content names, on the gun's own source.
TEST_F(GunTest, ShotsReloadEmptyClickZoomAndSwitchSoundFromContent) {
  // The clips are silent, since the test counts lines in the log rather than listening to output.
  for (const char* name : {"shot", "empty", "reload", "reload_end", "zoom", "select", "blip"})
    w.content().add_asset("audio_clip", name, AudioClip::silence(name, 0.1f));
  Gun& gun = player({{"SemiAuto", true},
                     {"SoundGunFire", "shot"},
                     {"SoundEmpty", "empty"},
                     {"SoundReloadStart", "reload"},
                     {"SoundReloadEnd", "reload_end"},
                     {"SoundZoom", "zoom"},
                     {"SoundSelect", "select"},
                     {"SoundHeadshot", "blip"}},
                    true);
  // Searching with rfind from position 0 makes this a starts-with test. The trailing " at " ends
  // the name, so counting "reload" does not also count "reload_end".
  auto heard = [&](const std::string& clip) {
    size_t n = 0;
    for (const auto& line : w.log().lines())
      n += line.rfind("[audio] play " + clip + " at ", 0) == 0;
    return n;
  };
  w.run_for(0.5f);
  hold([&] { return gun.state() == GunState::Reloading; });
  // With no target in front, every shot is a miss, so the miss counter doubles as the number of
  // shots fired.
  EXPECT_EQ(heard("shot"), static_cast<size_t>(gun.shots_missed()));
  EXPECT_EQ(heard("reload"), 1u);
  hold([&] { return gun.state() == GunState::Ready; });
  EXPECT_EQ(heard("empty"), 1u);  // once for the empty clip, not every refused pull
  EXPECT_EQ(heard("reload_end"), 1u);
  gun.zoom();
  gun.zoom();
  EXPECT_EQ(heard("zoom"), 2u);
  EXPECT_EQ(heard("select"), 1u);  // the holder took it in hand at the start
  // Putting the gun away and taking it out again must sound the select clip a second time.
  gun.set_gun_active(false);
  gun.set_gun_active(true);
  EXPECT_EQ(heard("select"), 2u);
  EXPECT_EQ(heard("blip"), 0u);  // no headshot yet
}

TEST_F(GunTest, BoltActionCoolsDownCyclesTheBoltThenReloads) {
  Gun& gun = player();
  ASSERT_EQ(gun.clip_size_bullets(), 1);
  w.run_for(0.5f);
  std::vector<GunState> states;
  hold([&] {
    // Records a state only when it differs from the last one, so frames spent waiting add nothing.
    // The hold ends at the tenth entry.
    if (states.empty() || states.back() != gun.state()) states.push_back(gun.state());
    return states.size() >= 10;
  });
  using enum GunState;
  // In order: a shot and its cooldown, a bolt cycle, a second shot and its cooldown, then the
  // request for a reload and the reload itself. Each Ready between them is a frame on which the
  // gun could take the next request.
  EXPECT_EQ(states, (std::vector<GunState>{Ready, CoolingDown, Ready, CyclingBolt, Ready,
                                           CoolingDown, Ready, NeedsReload, Reloading, Ready}));
  EXPECT_EQ(gun.shots_missed(), 2);                     // one shot, a bolt cycle, one shot
  EXPECT_EQ(w->count_with_tag(Name("shell_case")), 1);  // ejected by the bolt cycle
  // This count reads 30 although clip_size_bullets() reads 1 for the same gun, so the two cannot
  // stand in for each other.
  EXPECT_EQ(gun.rounds_in_clip(), 30);
}

// The ammo label's count: the shots the gun fires before it asks for a reload, one less for
// each shot, 0 while reloading; a full magazine again after. Semi-automatic with infinite
// ammo, and a bolt action with a counted reserve.
class MagazineCount : public GunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MagazineCount, IsTheShotsLeftBeforeAReload) {
  const bool semi = GetParam();
  // One parameter switches both fields, so the two runs are semi-automatic with endless ammo and
  // bolt action with a reserve of 50.
  Gun& gun = player({{"SemiAuto", semi}, {"InfinityAmmo", semi}, {"AmmoPack", 50}});
  EXPECT_EQ(gun.reserve_rounds(), semi ? -1 : 50) << "infinite ammo has no reserve count";
  w.run_for(0.5f);
  const int32_t full = gun.magazine_rounds();
  ASSERT_GT(full, 0);
  hold([&] {
    const bool empty = gun.state() == GunState::NeedsReload || gun.state() == GunState::Reloading;
    if (!empty) {
      // The shots left plus the shots fired must stay constant. If the full count were 21, five
      // shots would leave 16, and 16 + 5 is 21 again.
      EXPECT_EQ(gun.magazine_rounds() + gun.shots_missed(), full);
    }
    return empty;
  });
  EXPECT_EQ(gun.shots_missed(), full) << "the count matched the shots fired";
  EXPECT_EQ(gun.magazine_rounds(), 0);
  hold([&] { return gun.state() == GunState::Ready; });
  EXPECT_GT(gun.magazine_rounds(), 0);
}

// Bool() supplies false and true; the lambda turns them into readable test names.
INSTANTIATE_TEST_SUITE_P(Guns, MagazineCount, ::testing::Bool(), [](const auto& test_case) {
  return std::string(test_case.param ? "semi_automatic" : "bolt_action");
});

// The zoom step and the slider agree: a switch puts both back to 0, and a step after a drag
// goes from where the slider was dragged to.
TEST_F(GunTest, ZoomStepAndSliderAgreeAfterASwitchAndADrag) {
  Slider& slider =
      *spawn({{"name", "slider"}, {"components", {{{"type", "Slider"}}}}}).get_component<Slider>();
  // Snippets reach only their own objects: the slider is wired here, as the scene wires it.
  auto button = [&](const char* name, int type) -> ZoomButton& {
    // The btnType value picks the direction: 0 steps in and 1 steps out.
    auto& b = *spawn({{"name", name}, {"components", {{{"type", "ZoomInOut"}, {"btnType", type}}}}})
                   .get_component<ZoomButton>();
    b.zoom_slider = Ref<Slider>(&slider);
    return b;
  };
  ZoomButton& zoom_in = button("zoom_in", 0);
  ZoomButton& zoom_out = button("zoom_out", 1);
  player().zoom_slider = Ref<Slider>(&slider);
  // The slider runs from 0 to 1 over kTopStep steps, so index n corresponds to n * step. Two
  // presses must leave it at 2 * step.
  const float step = 1.0f / ZoomButton::kTopStep;
  zoom_in.button_pressed_action();
  zoom_in.button_pressed_action();
  ASSERT_EQ(mission_state().zoom_index, 2);
  EXPECT_FLOAT_EQ(slider.value, 2 * step);

  // Switching to the gun already in hand still counts as a switch and resets the zoom.
  holder->switch_gun(holder->gun_index());
  EXPECT_EQ(mission_state().zoom_index, 0);
  EXPECT_FLOAT_EQ(slider.value, 0) << "the slider starts over with the step";
  zoom_in.button_pressed_action();
  EXPECT_EQ(mission_state().zoom_index, 1);
  EXPECT_FLOAT_EQ(slider.value, step) << "plus zooms in";

  // The index was 1 before this drag. A minus that ignored the slider would go to 0, whereas one
  // that reads it starts from kTopStep and lands one below.
  slider.set_value(1);  // dragged all the way
  zoom_out.button_pressed_action();
  EXPECT_EQ(mission_state().zoom_index, ZoomButton::kTopStep - 1);
  EXPECT_FLOAT_EQ(slider.value, (ZoomButton::kTopStep - 1) * step) << "one step out of the drag";
}

// One row of the hit table: what the ray meets on which level, and the damage, headshots, cue and
// misses that must follow.
struct HitCase {
  const char* name;
  int level;
  const char* root_tag;
  bool head;
  float damage;  // < 0: none sent
  int headshots;
  const char* cue;  // message expected once, or ""
  int missed;
};

class HitResolution : public GunTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitResolution, TheHitTagDecides) {
  const HitCase c = GetParam();
  // Set before the player and target are made, as the expected damage differs by level: a head hit
  // gives 150 on level 1 and 130 on level 5.
  process_state().level_no = c.level;
  spawn({{"name", "voice"}, {"tag", "interactive_sound"}});
  spawn({{"name", "far_soldier"},
         {"tag", "enemy_soldier"},
         {"transform", {{"position", {100, 0, 0}}}}});
  Gun& gun = player({{"SemiAuto", true}});
  target(c.root_tag, c.head);
  w.run_for(0.5f);
  holder->shoot();
  auto damage = w.messages_named("damage_is");
  if (c.damage < 0) {
    EXPECT_TRUE(damage.empty());
  } else {
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0].target, "target");  // a head hit goes to the soldier's root
    EXPECT_FLOAT_EQ(damage[0].arg.as_float(), c.damage);
  }
  EXPECT_EQ(mission_state().headshots, c.headshots);
  // find() passes over inactive objects. The blip exists from the start but is hidden, so finding
  // it means that the headshot switched it on.
  EXPECT_EQ(w->find("player/blip") != nullptr, c.headshots > 0);
  // Checks all three cues, not just the expected one, so a hit that sends an extra message fails
  // too.
  for (const char* cue : {"play_head_shot", "explode_barrel", "play_dont_waste_bulet"})
    EXPECT_EQ(w.messages_named(cue).size(), std::string(c.cue) == cue ? 1u : 0u) << cue;
  EXPECT_EQ(gun.shots_missed(), c.missed);
}

// Damage and misses are not simple opposites: a barrel sends no damage yet is not a miss. A
// blocker and a wall both count as misses, but only the wall brings the wasted-bullet cue. In the
// last row the ray meets a box tagged head, yet the dead soldier's root tag makes it a miss.
INSTANTIATE_TEST_SUITE_P(
    Tags, HitResolution,
    ::testing::Values(
        HitCase{"head_level_5", 5, "enemy_soldier", true, 130, 1, "play_head_shot", 0},
        HitCase{"head_level_1", 1, "enemy_soldier", true, 150, 1, "play_head_shot", 0},
        HitCase{"body_level_0", 0, "enemy_soldier", false, 150, 0, "", 0},
        HitCase{"vehicle_level_5", 5, "Enemy", false, 30, 0, "", 0},
        HitCase{"blocker", 5, "blocker", false, -1, 0, "", 1},
        HitCase{"barrel", 5, "explosion_barrel", false, -1, 0, "explode_barrel", 0},
        HitCase{"scenery", 5, "wall", false, -1, 0, "play_dont_waste_bulet", 1},
        HitCase{"dead_soldiers_head", 5, "dead_soldier", true, -1, 0, "play_dont_waste_bulet", 1}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(GunTest, ZoomShowsTheScopePanelAndAReloadPutsTheCrosshairBack) {
  Gun& gun = player({{"SemiAuto", true}});
  // Relies on find() returning null for an inactive object, so this tells shown from hidden rather
  // than present from absent.
  auto shown = [&](const char* name) { return w->find(std::string("player/") + name) != nullptr; };
  EXPECT_FALSE(shown("zoom_panel"));
  EXPECT_TRUE(shown("non_zoom_panel"));
  holder->zoom();
  EXPECT_TRUE(shown("zoom_panel"));
  EXPECT_FALSE(shown("non_zoom_panel"));
  // Called directly on a gun that has not fired, so leaving the zoom is due to the reload and not
  // to an empty magazine.
  gun.reload();
  w.step(3);
  EXPECT_FALSE(mission_state().zooming);
  EXPECT_FALSE(shown("zoom_panel"));
  EXPECT_TRUE(shown("non_zoom_panel"));
}

TEST_F(GunTest, FirstEnemyHitAlertsEverySoldierOnce) {
  spawn({{"name", "far_soldier"},
         {"tag", "enemy_soldier"},
         {"transform", {{"position", {100, 0, 0}}}}});
  player({{"SemiAuto", true}});
  target("enemy_soldier", false);
  w.run_for(0.5f);
  holder->shoot();
  // Half a second is longer than the 0.2 s firing interval, so the second request does fire and
  // the test sees two hits.
  w.run_for(0.5f);
  holder->shoot();
  EXPECT_EQ(w.messages_named("damage_is").size(), 2u);
  // One message for each of the two soldiers; repeating the alert on the second hit would make it
  // four.
  EXPECT_EQ(w.messages_named("start_shooting").size(), 2u);  // both soldiers, once
  auto music = w.messages_named("change_music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].arg.as_int(), 2);
}

class GoldenBullet : public GunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GoldenBullet, LastSoldierTakesTheKillCamOrANormalHitWithoutItsTemplate) {
  const bool has_template = GetParam();
  // The template is a bare object with no components, so it deals no damage itself. The messages
  // counted below come from the shot.
  if (has_template) w.add_template("golden", R"({"name": "golden"})");
  json fields = {{"SemiAuto", true}, {"golden_bullet_pos", "gun"}};
  if (has_template) fields["golden_bullet_obj"] = "golden";
  player(fields);
  target("enemy_soldier", true);  // the only soldier, hit in the head
  w.run_for(0.5f);
  holder->shoot();
  // With the template the shot itself deals no damage and raises no alert, and the two aim
  // messages go to the new bullet instead. Without it the same hit is handled as an ordinary one.
  EXPECT_EQ(w.messages_named("damage_is").size(), has_template ? 0u : 1u);
  EXPECT_EQ(w.messages_named("start_shooting").size(), has_template ? 0u : 1u);
  auto point = w.messages_named("set_final_target");
  auto aim = w.messages_named("set_final_gb");
  ASSERT_EQ(point.size(), has_template ? 1u : 0u);
  ASSERT_EQ(aim.size(), has_template ? 1u : 0u);
  if (has_template) {
    EXPECT_EQ(point[0].target, "golden");
    EXPECT_NEAR(point[0].arg.as_vec3().z, 9.0f, 0.01f);  // the head's near face
    // The ray meets the head child, but the bullet is aimed at the soldier's root object.
    EXPECT_EQ(aim[0].arg.as_object().get(), w->find("target"));
    EXPECT_EQ(w.messages_named("golden_shot_stop_navmesh_agent").size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Template, GoldenBullet, ::testing::Bool());

// Only the last living soldier, of any kind, takes the kill-cam; birds share the soldiers' tag
// but neither count nor take it, and a vehicle hit is always an ordinary hit.
struct KillCamCase {
  const char* name;
  const char* target_tag;
  bool target_spawned;
  const char* other_tag;  // another enemy on the field, or null
  bool other_spawned;
  bool kill_cam;
};

class KillCam : public GunTest, public ::testing::WithParamInterface<KillCamCase> {};

TEST_P(KillCam, OnlyForTheLastLivingSoldier) {
  const KillCamCase& c = GetParam();
  w.add_template("golden", R"({"name": "golden"})");
  player({{"SemiAuto", true}, {"golden_bullet_pos", "gun"}, {"golden_bullet_obj", "golden"}});
  target(c.target_tag, false, c.target_spawned);
  if (c.other_tag) bystander("other", c.other_tag, c.other_spawned);
  w.run_for(0.5f);
  holder->shoot();
  // Each row expects exactly one of the two outcomes: the kill-cam's aim message or ordinary
  // damage.
  EXPECT_EQ(w.messages_named("set_final_target").size(), c.kill_cam ? 1u : 0u);
  EXPECT_EQ(w.messages_named("damage_is").size(), c.kill_cam ? 0u : 1u);
}

// The second and fourth rows put the same pair on the field and swap which one is hit. A soldier
// beside a bird is the last soldier and takes the kill-cam; the bird beside a soldier takes a
// normal hit, even though just one soldier is left.
INSTANTIATE_TEST_SUITE_P(
    Hits, KillCam,
    ::testing::Values(KillCamCase{"last_soldier", "enemy_soldier", true, nullptr, false, true},
                      KillCamCase{"last_soldier_beside_a_bird", "enemy_soldier", true,
                                  "enemy_soldier", false, true},
                      KillCamCase{"one_of_two_soldiers", "enemy_soldier", true, "enemy_soldier",
                                  true, false},
                      KillCamCase{"a_bird_with_one_soldier_left", "enemy_soldier", false,
                                  "enemy_soldier", true, false},
                      KillCamCase{"a_vehicle_with_one_soldier_left", "Enemy", true, "enemy_soldier",
                                  true, false}),
    [](const ::testing::TestParamInfo<KillCamCase>& i) { return std::string(i.param.name); });

TEST_F(GunTest, ZoomNarrowsTheViewAndSlowsTheLook) {
  spawn({{"name", "zoom_slider"}, {"components", {{{"type", "Slider"}, {"value", 1.0}}}}});
  GameObject& view = *w->find("main_camera");
  Gun& gun = player({{"ZoomFOVLists", {40, 30, 20}}});
  // The camera belongs to the fixture and is not part of the player, so the gun is handed it here
  // before the zoom.
  gun.set_view_camera(Ref<Camera>(view.get_component<Camera>()));
  ASSERT_FLOAT_EQ(view.get_component<Camera>()->field_of_view, 60);
  gun.zoom_slider = Ref<Slider>(w->find("zoom_slider")->get_component<Slider>());
  holder->zoom();
  w.step(1);
  EXPECT_FLOAT_EQ(view.get_component<Camera>()->field_of_view, 20);  // 40 − 1 × 20
  FirstPersonController& look = *gun.view_controller();
  // Zoomed in, the horizontal look runs at half sensitivity with the wobble on. Zooming out puts
  // the multiplier back at once, while the view is still widening.
  EXPECT_EQ(look.sensitivity_x_mult, 0.5f);
  EXPECT_TRUE(look.noise);
  holder->zoom();
  w.step(1);
  // Zooming in reached 20 in one frame, but zooming out eases: 20 + (60 − 20) / 10 = 24 after the
  // first frame.
  EXPECT_FLOAT_EQ(view.get_component<Camera>()->field_of_view, 24);  // a tenth of the gap back
  EXPECT_EQ(look.sensitivity_x_mult, 1.0f);
}

}  // namespace
}  // namespace corvane::game::testing

namespace corvane::game::testing {
namespace {

TEST_F(WeaponsFixture, PlayerBulletFliesToItsTargetOrGoesAtOnceWithoutOne) {
  // Its creator sets the target right after making it.
  GameObject& aimed =
      spawn({{"name", "aimed"}, {"components", {{{"type", "player_bullet_mover"}}}}});
  aimed.get_component<PlayerBullet>()->fly_to(Vec3{0, 0, 100});
  GameObject& blind =
      spawn({{"name", "blind"}, {"components", {{{"type", "player_bullet_mover"}}}}});
  // Taken before any step, because the blind bullet is gone after the first one and its plain
  // reference must not be used then.
  Ref<GameObject> aimed_ref(&aimed), blind_ref(&blind);
  w.step(1);
  EXPECT_FALSE(blind_ref);
  // With the frame above this makes 30 frames, or 0.5 s at 60 a second, and 0.5 × 200 = 100 units.
  // The bullet is still alive on the frame it arrives and is removed on the next.
  w.step(29);  // 0.5 s at 200 units a second
  ASSERT_TRUE(aimed_ref);
  EXPECT_NEAR(aimed.transform().position().z, 100.0f, 1e-3f);
  w.step(1);  // standing on its target: gone
  EXPECT_FALSE(aimed_ref);
}

}  // namespace
}  // namespace corvane::game::testing
