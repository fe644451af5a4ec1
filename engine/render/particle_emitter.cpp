/*
 * Exposes the emitter's settings to the component registry and turns its two text settings, decal
 * and replaces, into enums. The text is compared again at each query, so a changed value counts
 * from the next call. awake only logs words it does not know and leaves the fields as they are.
 */
#include "engine/render/particle_emitter.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"

namespace corvane {

// `seen` is left out: it holds state between frames, not a setting. The quoted keys stand apart
// from the member names, so renaming a member need not change its key.
void ParticleEmitter::describe(ComponentDescriber<ParticleEmitter>& d) {
  d.field<&ParticleEmitter::burst>("burst")
      .field<&ParticleEmitter::rate>("rate")
      .field<&ParticleEmitter::life>("life")
      .field<&ParticleEmitter::offset>("offset")
      .field<&ParticleEmitter::direction>("direction")
      .field<&ParticleEmitter::spread>("spread")
      .field<&ParticleEmitter::speed>("speed")
      .field<&ParticleEmitter::radius>("radius")
      .field<&ParticleEmitter::gravity>("gravity")
      .field<&ParticleEmitter::drag>("drag")
      .field<&ParticleEmitter::start_size>("start_size")
      .field<&ParticleEmitter::end_size>("end_size")
      .field<&ParticleEmitter::start_color>("start_color")
      .field<&ParticleEmitter::end_color>("end_color")
      .field<&ParticleEmitter::additive>("additive")
      .field<&ParticleEmitter::streak>("streak")
      .field<&ParticleEmitter::chunk>("chunk")
      .field<&ParticleEmitter::lit>("lit")
      .field<&ParticleEmitter::decal>("decal")
      .field<&ParticleEmitter::decal_size>("decal_size")
      .field<&ParticleEmitter::decal_life>("decal_life")
      .field<&ParticleEmitter::replaces>("replaces");
}
void ParticleEmitter::awake() {
  // decal_kind gives None for both empty and unknown text, so the empty case has to be ruled out
  // first.
  if (!decal.empty() && decal_kind() == DecalKind::None)
    log_engine("render", "particle emitter on '" + std::string(game_object().name()) +
                             "': unknown decal '" + decal + "' (hole or scorch); none drawn");
  if (replaces_kind() == Replaces::Unknown)
    log_engine("render", "particle emitter on '" + std::string(game_object().name()) +
                             "': unknown replaces '" + replaces +
                             "' (parts or see_through_parts); the parts stay drawn");
}

// Unlike decal_kind, this keeps unknown text apart from empty text, which lets awake report it
// without another test. The match is exact, including case.
ParticleEmitter::Replaces ParticleEmitter::replaces_kind() const {
  if (replaces.empty()) return Replaces::None;
  if (replaces == "parts") return Replaces::Parts;
  if (replaces == "see_through_parts") return Replaces::SeeThroughParts;
  return Replaces::Unknown;
}

ParticleEmitter::DecalKind ParticleEmitter::decal_kind() const {
  if (decal == "hole") return DecalKind::Hole;
  if (decal == "scorch") return DecalKind::Scorch;
  return DecalKind::None;
}

CORVANE_REGISTER_COMPONENT(ParticleEmitter);

}  // namespace corvane
