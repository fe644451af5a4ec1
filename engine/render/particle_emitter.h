#pragma once
// Sprites an effect object throws off while it shows: sparks, dust, fire, smoke, debris, and
// the decal it leaves. Drawing only: nothing here is read by the game, and without a window
// nothing is simulated. An object may carry several (an explosion's fire, smoke and debris).
//
// A burst fires each time the object starts showing: when it is first seen, when its first
// PrimitiveRenderer is switched back on (a pooled effect), or when that part's fade starts
// over. `rate` keeps emitting while it shows (a rocket's trail, a burning wreck).
#include <string>

#include "engine/runtime/registry.h"

namespace corvane {

class ParticleEmitter : public Component {
  CORVANE_COMPONENT(ParticleEmitter)
 public:
  static void describe(ComponentDescriber<ParticleEmitter>& d);

  int32_t burst = 0;        // sprites per showing
  float rate = 0;           // sprites per second while shown
  float life = 0.6f;        // seconds (game time)
  Vec3 offset;              // emitting point, object space
  Vec3 direction{0, 1, 0};  // object space
  float spread = 1;         // 0 along direction, 1 any way
  float speed = 2;          // metres per second
  float radius = 0;         // sprites start within this distance
  float gravity = 0;        // metres per second squared down; negative rises
  float drag = 0;           // fraction of speed lost per second
  float start_size = 0.3f;  // half width, metres
  float end_size = 0.6f;
  Color start_color = Color::white();
  Color end_color{1, 1, 1, 0};
  bool additive = false;  // glows: fire, flashes, sparks
  bool streak = false;    // stretched along its motion
  bool chunk = false;     // a hard-edged fragment instead of a soft puff
  bool lit = true;        // darkened by the scene's light (not for glows)
  std::string decal;      // "", "hole" or "scorch"
  float decal_size = 0.1f;
  float decal_life = 20;
  // Which of the object's primitive parts the sprites stand in for: "" none, "parts" all,
  // "see_through_parts" those drawn see-through (a wreck's smoke ball, not its hull).
  std::string replaces;

  enum class DecalKind : uint8_t { None, Hole, Scorch };
  DecalKind decal_kind() const;
  enum class Replaces : uint8_t { None, Parts, SeeThroughParts, Unknown };
  Replaces replaces_kind() const;

  // The renderer's memory of this emitter between frames.
  struct Seen {
    bool shown = false;
    bool parts_hidden = false;
    float alpha = 0;
    float carry = 0;  // sprites owed by `rate`
    Vec3 at;
  };
  Seen seen;

 protected:
  void awake() override;
};

}  // namespace corvane
