/*
 * Simulates sprites and decals in two fixed pools and turns the live ones into triangles. emit
 * compares an emitter with the state saved in its `seen`, and fills slots through spawn and
 * add_decal; step ages and moves them; build rewrites the three vertex lists for one eye position.
 * An entry is live while age < life, so slots are never freed, only reused. emit has to run for
 * hidden emitters as well, or a later showing would not be noticed as a start.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/render/primitive_renderer.h"
#include "engine/runtime/game_object.h"

namespace corvane {
namespace {

constexpr float kCellWidth = 1.0f / static_cast<float>(ParticleSystem::kCells);

Vec3 any_perpendicular(const Vec3& n) {
  // The second axis takes over when n is nearly vertical, where the cross product with up would
  // shrink towards zero.
  Vec3 a = std::fabs(n.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  return cross(a, n).normalized();
}

}  // namespace

ParticleSystem::ParticleSystem() {
  particles_.resize(kMaxParticles);
  decals_.resize(kMaxDecals);
  // Six vertices per quad, the most build can add, so the lists do not grow while drawing.
  decal_vertices_.reserve(kMaxDecals * 6);
  soft_vertices_.reserve(kMaxParticles * 6);
  glow_vertices_.reserve(kMaxParticles * 6);
  order_.reserve(kMaxParticles);
}

// The emitters' `seen` is untouched, so one that is still showing does not fire its burst again.
void ParticleSystem::clear() {
  for (Particle& p : particles_) p.life = 0;
  for (Decal& d : decals_) d.life = 0;
}

// The state must not be zero: shifts and xors would keep it there.
float ParticleSystem::random01() {
  // xorshift32: its own sequence, so drawing never touches the game's random numbers.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The 24 bits kept fit a float exactly, so the result stays below 1 and cannot round up to it.
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

Vec3 ParticleSystem::random_unit() {
  // An even z with an even angle spreads the directions evenly over the sphere.
  const float z = random01() * 2 - 1, a = random01() * 6.2831853f;
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

void ParticleSystem::spawn(const ParticleEmitter& e, const Vec3& at, const Vec3& dir) {
  Particle& p = particles_[next_particle_];
  // The pool is a ring: when it is full, the next sprite replaces the oldest, even if that is
  // still live.
  next_particle_ = (next_particle_ + 1) % kMaxParticles;
  const Vec3 r = random_unit();
  p.pos = at + r * (e.radius * random01());
  Vec3 d = lerp(dir, random_unit(), std::clamp(e.spread, 0.0f, 1.0f));
  // A random direction opposite to dir can cancel it at a spread near 0.5, leaving nothing to
  // normalise. dir itself must be of unit length, as emit makes it.
  if (d.sqr_length() < 1e-6f) d = dir;
  p.vel = d.normalized() * (e.speed * (0.45f + 0.55f * random01()));
  p.age = 0;
  // A life of 0.6 becomes 0.42 to 0.78 seconds. The floor keeps age / life in build from dividing
  // by zero.
  p.life = std::max(0.01f, e.life * (0.7f + 0.6f * random01()));
  const float s = 0.8f + 0.4f * random01();
  p.size0 = e.start_size * s;
  p.size1 = e.end_size * s;
  p.spin = random01() * 6.2831853f;
  p.gravity = e.gravity;
  p.drag = e.drag;
  p.c0 = e.start_color;
  p.c1 = e.end_color;
  p.additive = e.additive;
  p.streak = e.streak;
  p.lit = e.lit && !e.additive;
  p.cell = e.chunk ? kChunk : kPuff;
}

void ParticleSystem::add_decal(const ParticleEmitter& e, const Vec3& at, const Vec3& eye) {
  Decal& d = decals_[next_decal_];
  next_decal_ = (next_decal_ + 1) % kMaxDecals;
  const bool hole = e.decal_kind() == ParticleEmitter::DecalKind::Hole;
  // The normal is fixed now and does not follow the eye later. A scorch lies flat, facing up.
  Vec3 n = hole ? eye - at : Vec3{0, 1, 0};
  if (n.sqr_length() < 1e-6f) n = {0, 1, 0};
  n = n.normalized();
  // A hit has no surface normal here, so a hole faces the shooter, pulled out of the wall.
  d.pos = at + n * (hole ? e.decal_size * 0.7f : 0.04f);
  d.normal = n;
  d.size = e.decal_size * (0.8f + 0.4f * random01());
  d.age = 0;
  d.life = std::max(0.1f, e.decal_life);
  d.spin = random01() * 6.2831853f;
  d.cell = hole ? kHole : kScorch;
}

void ParticleSystem::emit(ParticleEmitter& e, const Vec3& eye, float dt) {
  GameObject& o = e.game_object();
  const PrimitiveRenderer* part = o.get_component<PrimitiveRenderer>();
  const bool shown = e.enabled() && (!part || part->enabled());
  // Without a part the alpha stays 1, so only `shown` can start the effect. With one, a rise of
  // more than 0.2 since the last call counts: 0.3 to 1 restarts, 0.9 to 1 does not.
  const float alpha = part ? part->final_color().a : 1;
  const Mat4 world = o.transform().local_to_world();
  const Vec3 at = world.transform_point(e.offset);
  Vec3 dir = world.transform_direction(e.direction);
  dir = dir.sqr_length() > 1e-8f ? dir.normalized() : Vec3{0, 1, 0};
  ParticleEmitter::Seen& seen = e.seen;
  // A pooled effect starts over by switching its parts back on or by restarting their fade.
  const bool started = shown && (!seen.shown || alpha > seen.alpha + 0.2f);
  if (started) {
    for (int i = 0; i < e.burst; ++i) spawn(e, at, dir);
    if (e.decal_kind() != ParticleEmitter::DecalKind::None) add_decal(e, at, eye);
    seen.carry = 0;
    // Moved here so that the trail below does not stretch from where a reused object was last
    // seen.
    seen.at = at;
  }
  if (shown && e.rate > 0 && dt > 0) {
    seen.carry += e.rate * dt;
    // Whole sprites are emitted and the fraction is kept. At rate 50 and dt 0.03, 1.5 are owed:
    // one now, then 0.5 + 1.5 gives two on the next call.
    const int n = static_cast<int>(seen.carry);
    seen.carry -= static_cast<float>(n);
    // Spread along the way the emitter moved, so a fast rocket leaves a line, not dots.
    for (int i = 0; i < n; ++i)
      spawn(e, lerp(seen.at, at, (static_cast<float>(i) + random01()) / static_cast<float>(n)),
            dir);
  }
  seen.shown = shown;
  seen.alpha = alpha;
  seen.at = at;
}

void ParticleSystem::step(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    if (p.age >= p.life) continue;
    p.age += dt;
    p.vel.y -= p.gravity * dt;
    // Clamped so that a large drag or a long step stops the sprite instead of reversing it.
    p.vel = p.vel * std::max(0.0f, 1 - p.drag * dt);
    p.pos = p.pos + p.vel * dt;
  }
  for (Decal& d : decals_)
    if (d.age < d.life) d.age += dt;
}

int ParticleSystem::live_particles() const {
  return static_cast<int>(
      std::count_if(particles_.begin(), particles_.end(), [](auto& p) { return p.age < p.life; }));
}

int ParticleSystem::live_decals() const {
  return static_cast<int>(
      std::count_if(decals_.begin(), decals_.end(), [](auto& d) { return d.age < d.life; }));
}

void ParticleSystem::quad(std::vector<Vertex>& out, const Vec3& c, const Vec3& ax, const Vec3& ay,
                          Cell cell, const Color& col) {
  // The cells lie side by side in one texture, so only u depends on the cell. ax and ay are half
  // extents, as the corners sit at -1 and 1.
  const float u0 = kCellWidth * static_cast<float>(cell), u1 = u0 + kCellWidth;
  auto v = [&](float sx, float sy, float u, float t) {
    const Vec3 p = c + ax * sx + ay * sy;
    return Vertex{p.x, p.y, p.z, u, t, col.r, col.g, col.b, col.a};
  };
  const Vertex a = v(-1, -1, u0, 0), b = v(1, -1, u1, 0), d = v(1, 1, u1, 1), e = v(-1, 1, u0, 1);
  out.push_back(a);
  out.push_back(b);
  out.push_back(d);
  out.push_back(a);
  out.push_back(d);
  out.push_back(e);
}

void ParticleSystem::build(const Vec3& eye, const Color& light) {
  decal_vertices_.clear();
  soft_vertices_.clear();
  glow_vertices_.clear();
  order_.clear();
  for (const Decal& d : decals_) {
    if (d.age >= d.life) continue;
    const float t = d.age / d.life;
    // Holds, then fades over the last third of its life.
    const float fade = std::clamp((1 - t) * 3, 0.0f, 1.0f);
    // t0 and t1 span the plane of the decal, and the spin turns the quad within it.
    const Vec3 t0 = any_perpendicular(d.normal), t1 = cross(d.normal, t0);
    const float c = std::cos(d.spin), s = std::sin(d.spin);
    const Vec3 ax = (t0 * c + t1 * s) * d.size, ay = (t1 * c - t0 * s) * d.size;
    quad(decal_vertices_, d.pos, ax, ay, d.cell, Color{1, 1, 1, fade});
  }
  for (int i = 0; i < kMaxParticles; ++i) {
    const Particle& p = particles_[i];
    if (p.age >= p.life) continue;
    // Squared distances are never negative, so -1 sorts the glows behind all the others. Adding
    // light gives the same sum in any order; only the blended sprites need to go far to near.
    if (p.additive)
      order_.push_back({-1, i});
    else
      order_.push_back({(p.pos - eye).sqr_length(), i});
  }
  std::sort(order_.begin(), order_.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [dist, i] : order_) {
    const Particle& p = particles_[i];
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    const float size = p.size0 + (p.size1 - p.size0) * t;
    Color col = lerp(p.c0, p.c1, t);
    if (!p.additive) col.a *= std::min(1.0f, t * 12);  // no pop on the first frame
    if (p.lit) col = {col.r * light.r, col.g * light.g, col.b * light.b, col.a};
    Vec3 to_eye = eye - p.pos;
    if (!p.additive) {
      // A puff the eye is about to enter fades away: it would fill the screen, grey and flat,
      // and cost a full screen of blending.
      const float near = std::clamp((std::sqrt(dist) - size) / std::max(size, 0.1f), 0.0f, 1.0f);
      // Gone at one half width from the eye, full at two. With size 0.5, a puff 0.75 m away gets
      // (0.75 - 0.5) / 0.5 = 0.5.
      if (near <= 0) continue;
      col.a *= near;
    }
    // A glow skips the fade above, so it may sit right at the eye, where there is no direction to
    // normalise.
    to_eye = to_eye.sqr_length() > 1e-8f ? to_eye.normalized() : Vec3{0, 0, 1};
    Vec3 ax, ay;
    // A streak lies along its velocity and turns about that line to face the eye. Size 0.1 at 10
    // m/s gives a half width of 0.025 and a half length of 0.1 + 0.2 = 0.3. One that has almost
    // stopped is drawn as a plain sprite.
    if (p.streak && p.vel.sqr_length() > 1e-4f) {
      const Vec3 along = p.vel.normalized();
      Vec3 side = cross(along, to_eye);
      side = side.sqr_length() > 1e-8f ? side.normalized() : any_perpendicular(along);
      ax = side * (size * 0.25f);
      ay = along * (size + p.vel.length() * 0.02f);
    } else {
      const Vec3 right0 = any_perpendicular(to_eye), up0 = cross(to_eye, right0);
      // Adding t turns the sprite by one radian over its life.
      const float c = std::cos(p.spin + t), s = std::sin(p.spin + t);
      ax = (right0 * c + up0 * s) * size;
      ay = (up0 * c - right0 * s) * size;
    }
    quad(p.additive ? glow_vertices_ : soft_vertices_, p.pos, ax, ay, p.cell, col);
  }
}

}  // namespace corvane
