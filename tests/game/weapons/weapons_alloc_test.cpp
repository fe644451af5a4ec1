// Steady frames of effects, blasts and the kill-cam must not allocate once warmed up.
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/runtime/game_object.h"
#include "game/core/game_state.h"
#include "game/core/templates.h"
#include "game/weapons/effect_pool.h"
#include "game/weapons/golden_bullet.h"
#include "game/weapons/gun.h"
#include "game/weapons/weapon_animation_controller.h"
#include "support/alloc_counter.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

using corvane::testing::TestWorld;

TEST(WeaponsAllocation, PooledEffectsBlastsAndTheKillCamRunWithoutAllocating) {
  size_t sounds = 0;  // outlives the world, whose last lines may still come here
  TestWorld w;
  mission_state().golden_bullet_running = false;
  GameObject& flashes = w.spawn(
      R"({"name": "flashes", "components": [{"type": "effect_pool", "effect": "muzzle_flash", "size": 6}]})");
  GameObject& puffs = w.spawn(
      R"({"name": "puffs", "components": [{"type": "effect_pool", "effect": "impact_puff", "size": 6}]})");
  GameObject& tracers = w.spawn(
      R"({"name": "tracers", "components": [{"type": "effect_pool", "effect": "tracer", "size": 6}]})");
  w.spawn(R"({"name": "player", "tag": "Player"})");
  GameObject& soldier = w.spawn(
      R"({"name": "soldier", "tag": "enemy_soldier", "transform": {"position": [0, 0, 80]}})");
  auto* flash_pool = flashes.get_component<EffectPool>();
  auto* puff_pool = puffs.get_component<EffectPool>();
  auto* tracer_pool = tracers.get_component<EffectPool>();
  // The messages of a steady frame are the game's; the test world's record of them is not.
  w->set_message_observer({});

  auto fire_frame = [&](int n) {
    const Vec3 muzzle{0, 1.5f, 0};
    const Vec3 hit{static_cast<float>(n % 7), 0, 30};
    flash_pool->show(muzzle, Quat::identity());
    tracer_pool->show_between(muzzle, hit);
    puff_pool->show(hit, Quat::identity());
    w.step();
  };
  for (int n = 0; n < 120; ++n) fire_frame(n);
  // Nor is the test world's record of log lines: they are counted here, not kept.
  set_log_sink([&sounds](std::string_view line) { sounds += line.rfind("[audio] play", 0) == 0; });
  long before = ::allocation_count();
  for (int n = 120; n < 600; ++n) fire_frame(n);
  EXPECT_EQ(::allocation_count() - before, 0) << "steady firing effects";
  EXPECT_GE(sounds, 480u) << "every puff was heard";

  // Holding fire on a gun: shots at a wall, with their flash, tracer and puff from the pools.
  w.content().add_json("animation_clip", "Shoot", {{"length", 0.1}, {"pose", "fire"}});
  w.content().add_json("animation_clip", "Reload", {{"length", 0.1}, {"pose", "reload"}});
  w.spawn(R"({"name": "main_camera", "tag": "MainCamera",
              "components": [{"type": "Camera", "field_of_view": 60}]})");
  w.spawn(R"({"name": "wall", "transform": {"position": [0, 0, 20]},
              "components": [{"type": "BoxCollider", "size": [40, 40, 1]}]})");
  GameObject& shooter = w.spawn(R"({"name": "shooter", "components": [
      {"type": "Animation", "clips": ["Shoot", "Reload", "hud_crosshair_kick"],
       "play_automatically": false},
      {"type": "Gun", "SemiAuto": true, "ClipSize": 100000, "FireRate": 0.05,
       "muzzle": "muzzle_flash", "tracer": "tracer", "impact_effect": "impact_puff",
       "muzzle_flashOut": ".", "cross_hair_anim": "."}]})");
  auto* gun = shooter.get_component<Gun>();
  w->set_message_observer({});
  w.step();
  // The first clip runs dry in the warm-up; its reload fills one that never does.
  for (int n = 0; n < 120; ++n) {
    gun->shoot();
    w.step();
  }
  const int fired = gun->shots_missed();
  ASSERT_GT(fired, 20) << "the gun fired";
  before = ::allocation_count();
  for (int n = 0; n < 240; ++n) {
    gun->shoot();
    w.step();
  }
  EXPECT_EQ(::allocation_count() - before, 0) << "steady firing";
  EXPECT_GT(gun->shots_missed(), fired + 40) << "every shot of the measured frames hit the wall";

  // A blast swelling and fading, once it is made.
  ASSERT_TRUE(instantiate_template(
      w.world(), AssetRef<Template>(w.content().get<Template>("barrel_explosion")), {0, 0, 20},
      Quat::identity()));
  w.step(2);
  before = ::allocation_count();
  w.step(40);
  EXPECT_EQ(::allocation_count() - before, 0) << "a blast";

  // The kill-cam's flight and the camera's return, once the bullet has started.
  GameObject* bullet = instantiate_template(
      w.world(), AssetRef<Template>(w.content().get<Template>("golden_bullet")), {0, 1.5f, 0},
      Quat::identity());
  ASSERT_TRUE(bullet);
  w->send(*bullet, "set_final_target"_n, Value(Vec3{0, 1, 80}));
  w->send(*bullet, "set_final_gb"_n, Value(Ref<GameObject>(&soldier)));
  w.step(3);
  ASSERT_TRUE(bullet->get_component<GoldenBullet>()->moving());
  before = ::allocation_count();
  w.step(10);
  EXPECT_EQ(::allocation_count() - before, 0) << "the kill-cam's flight";
  mission_state().golden_bullet_running = false;
}

// The weapon model's machine, the slots and the crosshair while fire is held: the fire clip
// loops, the magazine runs down and reloads from the reserve, the arms spread and hold open.
TEST(WeaponsAllocation, TheWeaponModelSlotsAndCrosshairRunWithoutAllocating) {
  TestWorld w;
  w.spawn(R"({"name": "hud", "tag": "ingamegui", "components": [{"type": "InGameGUI"}]})");
  GameObject& cross = w.spawn(R"({"name": "cross", "components": [{"type": "Crosshair"}]})");
  GameObject& player = w.spawn(R"({"name": "player", "tag": "Player", "components": [
      {"type": "GunHanddle", "Guns": [null, "gun"]},
      {"type": "Gun_Activation", "WeaponSlot01": "gun/arms"}],
    "children": [{"name": "gun", "components": [{"type": "Gun"}], "children": [{"name": "arms",
      "components": [{"type": "Animator", "controller": "weapon"},
                     {"type": "Gun_Controller", "animator": "gun/arms", "AmmoQuantity": 30,
                      "AmmoReserve": 100000}],
      "children": [{"name": "model"}]}]}]})");
  auto* controller = player.find_child("gun/arms")->get_component<WeaponAnimationController>();
  w->set_message_observer({});
  w.run_for(1.0f);
  cross.set_active(true);
  w->system<InputSystem>().mouse_button(0, true, {640, 360});
  w.run_for(5.0f);
  const int32_t reserve = controller->ammo_reserve;
  ASSERT_LT(reserve, 100000) << "the magazine ran down and was filled again";
  const long before = ::allocation_count();
  w.run_for(5.0f);
  EXPECT_EQ(::allocation_count() - before, 0) << "holding fire on the weapon model";
  EXPECT_LT(controller->ammo_reserve, reserve) << "it went on firing and reloading";
}

}  // namespace
}  // namespace corvane::game
