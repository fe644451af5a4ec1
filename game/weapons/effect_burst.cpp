/*
 * Scales and fades the primitive parts under its object along a clock that runs from 0 to 1 over
 * life, then hides or destroys the effect. awake records the authored size, offset and alpha of
 * the parts, and later steps compute from those records, so changes do not pile up from frame to
 * frame. A pooled effect is run again through restart, and done_ stops the work while it waits; a
 * one-off plays its sound in start and destroys its object at the end.
 */
#include "game/weapons/effect_burst.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/render/primitive_renderer.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"

namespace corvane::game {

namespace {
const Name kTintColor{"_TintColor"};

}  // namespace

void EffectBurst::describe(ComponentDescriber<EffectBurst>& d) {
  d.field<&EffectBurst::life>("life")
      .field<&EffectBurst::end_scale>("end_scale")
      .field<&EffectBurst::rise>("rise")
      .field<&EffectBurst::fade>("fade")
      .field<&EffectBurst::pooled>("pooled")
      .field<&EffectBurst::sound>("sound");
}

void EffectBurst::awake() {
  std::vector<PrimitiveRenderer*> found;
  game_object().get_components_in_children<PrimitiveRenderer>(found);
  parts_.clear();
  parts_.reserve(found.size());
  for (PrimitiveRenderer* r : found)
    parts_.push_back(
        Part{Ref<PrimitiveRenderer>(r), r->size, r->offset, r->get_color(kTintColor).a});
  if (sound) {
    AudioSource* source = game_object().get_component<AudioSource>();
    if (!source) {
      source = game_object().add_component<AudioSource>();
      source->play_on_awake = false;
    }
    audio_ = Ref<AudioSource>(source);
  }
}

// A pool makes its effects ahead of time; those sound only when shown.
void EffectBurst::start() {
  if (!pooled) play_sound();
}

void EffectBurst::play_sound() {
  if (AudioSource* source = audio_.get(); source && sound) source->play_one_shot(sound);
}

void EffectBurst::show_parts(bool shown) {
  for (Part& p : parts_)
    if (PrimitiveRenderer* r = p.renderer.get()) r->set_enabled(shown);
}

void EffectBurst::restart() {
  // The old anchor is dropped first so a reused effect does not track its last barrel. For the
  // same reason follow has to be called after restart, not before.
  anchor_.reset();
  for (Part& p : parts_)
    if (PrimitiveRenderer* r = p.renderer.get()) r->offset = p.offset;
  age_ = 0;
  done_ = false;
  show_parts(true);
  play_sound();
}

void EffectBurst::follow(GameObject& anchor, const Vec3& point) {
  anchor_ = Ref<GameObject>(&anchor);
  anchor_point_ = point;
  place_parts();
}

// After the animation pass, so the anchor is where it is drawn this frame.
void EffectBurst::late_update() {
  if (!done_ && anchor_) place_parts();
}

void EffectBurst::place_parts() {
  const GameObject* anchor = anchor_.get();
  if (!anchor) return;
  const Vec3 target = anchor->transform().transform_point(anchor_point_);
  const Vec3 origin = transform().position();
  for (Part& p : parts_) {
    PrimitiveRenderer* r = p.renderer.get();
    if (!r) continue;
    const Transform& at = r->game_object().transform();
    // Offsets are in the part's own space, so both points are converted before subtracting; the
    // difference is then the right shift however the part is turned or scaled.
    r->offset = p.offset + at.inverse_transform_point(target) - at.inverse_transform_point(origin);
  }
}

void EffectBurst::hide() {
  done_ = true;
  show_parts(false);
}

void EffectBurst::update() {
  if (done_) return;
  age_ += time().delta();
  // A life of zero or less counts as over at once, which also avoids a division by zero.
  const float t = life > 0 ? std::min(age_ / life, 1.0f) : 1.0f;
  // Fast at first, slowing down: a blast swells most in its first moments.
  const float ease = 1 - (1 - t) * (1 - t);
  // With end_scale 4 and half the life gone, ease is 0.75 and the scale is 1 + 3 x 0.75 = 3.25.
  const float scale = 1 + (end_scale - 1) * ease;
  for (Part& p : parts_) {
    PrimitiveRenderer* r = p.renderer.get();
    if (!r) continue;
    r->size = p.size * scale;
    if (fade) {
      Color c = r->get_color(kTintColor);
      c.a = p.alpha * (1 - t);
      r->set_color(kTintColor, c);
    }
  }
  if (rise != 0)
    transform().set_position(transform().position() + Vec3{0, rise * time().delta(), 0});
  if (t >= 1 && !done_) {
    done_ = true;
    if (pooled)
      show_parts(false);
    else
      world().destroy(game_object());
  }
}

CORVANE_REGISTER_COMPONENT(EffectBurst);

}  // namespace corvane::game
