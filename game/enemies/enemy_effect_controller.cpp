#include "game/enemies/enemy_effect_controller.h"

#include "engine/animation/animation.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "game/core/fade_progress.h"
#include "game/core/names.h"
#include "game/weapons/touch_look.h"

namespace corvane::game {

void EnemyEffectController::describe(ComponentDescriber<EnemyEffectController>& d) {
  d.field<&EnemyEffectController::fade_in_object>("fade_in_object");
  d.op<&EnemyEffectController::start_the_effect>("start_the_effect");
}

namespace {
bool answers(const GameObject& o, Name operation) {
  for (const auto& c : o.components())
    if (c && !c->destroyed() && c->cached_type().find_operation(operation)) return true;
  return false;
}

// The creature's own root: the nearest of its object and its parents that answers the strike.
// A bird placed inside a level layout is not a scene root, and the layout's root would drop the
// strike, leaving the game in slow motion for good.
GameObject& strike_receiver(GameObject& creature) {
  for (GameObject* o = &creature; o; o = o->parent())
    if (answers(*o, "start_killing_player"_n)) return *o;
  return *creature.root();
}
}  // namespace

void EnemyEffectController::awake() {
  if (GameObject* p = world().find_with_tag(tags::Player)) {
    player_obj_ = Ref<GameObject>(p);
    // The look control may sit on the player's view object below it.
    touch_script_ = Ref<TouchLook>(p->get_component_in_children<TouchLook>(true));
  }
}

const FadeProgress* EnemyEffectController::fader() {
  if (const Component* c = fade_inout_script_.get()) return dynamic_cast<const FadeProgress*>(c);
  GameObject* fade = fade_in_object.get();
  if (!fade) return nullptr;
  for (const auto& c : fade->components())
    if (const auto* f = c ? dynamic_cast<const FadeProgress*>(c.get()) : nullptr) {
      fade_inout_script_ = Ref<Component>(c.get());
      return f;
    }
  return nullptr;
}

void EnemyEffectController::start_the_effect(Ref<Animation> creature) {
  enemy_anim_ = creature;
  if (GameObject* fade = fade_in_object.get()) fade->set_active(true);
  GameObject* player = player_obj_.get();
  TouchLook* look = touch_script_.get();
  if (const Animation* a = creature.get(); a && player) {
    const Vec3 target = a->transform().position();
    const Vec3 d = target - player->transform().position();
    if (d.sqr_length() > 1e-8f) player->transform().set_rotation(Quat::look_rotation(d));
    // A view object below the player keeps its own turn; face it too, so the view meets the bird.
    if (look && &look->game_object() != player) {
      const Vec3 v = target - look->transform().position();
      if (v.sqr_length() > 1e-8f) look->transform().set_rotation(Quat::look_rotation(v));
    }
  }
  if (look) look->set_enabled(false);
  world().time().set_time_scale(kSlowMotion);
  start_routine(wait_for_fade(creature));
}

Routine EnemyEffectController::wait_for_fade(Ref<Animation> creature) {
  if (!fader()) log("enemy_effect_controller: no fade object or fader; the fade counts as done");
  while (const FadeProgress* f = fader()) {
    if (f->fade_progress() >= 1) break;
    co_await next_frame();
  }
  Animation* a = creature.get();
  if (!a) {
    // Shot down before it could strike: play goes on at full speed, the view back in hand.
    world().time().set_time_scale(1);
    if (TouchLook* look = touch_script_.get()) look->set_enabled(true);
    if (GameObject* fade = fade_in_object.get()) fade->set_active(false);
    co_return;
  }
  send(strike_receiver(a->game_object()), "start_killing_player"_n);
  if (GameObject* player = player_obj_.get()) send(*player, "hide_gun"_n);
}

CORVANE_REGISTER_COMPONENT(EnemyEffectController);

}  // namespace corvane::game
