#pragma once
// A procedural effect: the primitive parts of its object swell from their authored size and
// fade out over its life, then the object is removed. Explosions, puffs and flashes are built
// from it in content.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/registry.h"

namespace corvane {
class AudioSource;
class PrimitiveRenderer;
}  // namespace corvane

namespace corvane::game {

class EffectBurst : public Component {
  CORVANE_COMPONENT_AS(EffectBurst, "effect_burst")
 public:
  static void describe(ComponentDescriber<EffectBurst>& d);

  // Authored: content fields, in registration order.
  float life = 0.6f;    // seconds of scaled time
  float end_scale = 4;  // size at the end, times the authored size
  float rise = 0;       // units per second upward (smoke)
  bool fade = true;
  // Pooled effects hide their parts at the end of their life instead of going, and start
  // over with restart().
  bool pooled = false;
  // Heard each time the effect shows, from the object's audio source (added when missing).
  AssetRef<AudioClip> sound;

  void restart();
  // Until the effect ends, its parts are drawn shifted so that the point where it was shown
  // sits on `point` of `anchor` (object space): a muzzle flash stays on a barrel that recoils
  // and sways. Only the drawing moves; the object stays where it was shown.
  void follow(GameObject& anchor, const Vec3& point);
  // Hides the parts until the next restart (a pooled effect waiting its turn).
  void hide();
  bool finished() const { return done_; }

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void late_update() override;

 private:
  void show_parts(bool shown);
  void place_parts();
  void play_sound();

  struct Part {
    Ref<PrimitiveRenderer> renderer;
    Vec3 size;
    Vec3 offset;
    float alpha = 1;
  };
  std::vector<Part> parts_;
  Ref<AudioSource> audio_;
  Ref<GameObject> anchor_;
  Vec3 anchor_point_;
  float age_ = 0;
  bool done_ = false;
};

}  // namespace corvane::game
