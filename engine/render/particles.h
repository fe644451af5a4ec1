#pragma once
// The pooled sprites and decals behind ParticleEmitter: fixed-size rings, filled by the emitters
// the renderer sees each frame, stepped on game time (slow motion slows them), and turned into
// camera-facing quads. Knows no GL, so it is tested headless; per frame it allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/render/particle_emitter.h"
#include "engine/runtime/matrix.h"

namespace corvane {

class ParticleSystem {
 public:
  static constexpr int kMaxParticles = 4096;
  static constexpr int kMaxDecals = 192;

  struct Vertex {
    float x, y, z, u, v, r, g, b, a;
  };
  // Where a sprite's picture sits in the atlas (u from, u to; v runs 0 to 1).
  enum Cell : uint8_t { kPuff, kChunk, kHole, kScorch, kCells };

  ParticleSystem();

  // Fires the emitter's bursts and trail for this frame. `dt` is the game's scaled delta.
  void emit(ParticleEmitter& emitter, const Vec3& eye, float dt);
  // Ages and moves every sprite and decal.
  void step(float dt);
  // Quads facing the eye, in three batches: decals, soft sprites far to near, glows.
  // `light` darkens lit sprites (the scene's ambient plus sun, display space).
  void build(const Vec3& eye, const Color& light);

  const std::vector<Vertex>& decal_vertices() const { return decal_vertices_; }
  const std::vector<Vertex>& soft_vertices() const { return soft_vertices_; }
  const std::vector<Vertex>& glow_vertices() const { return glow_vertices_; }
  int live_particles() const;
  int live_decals() const;
  void clear();

 private:
  struct Particle {
    Vec3 pos, vel;
    float age = 0, life = 0;
    float size0 = 0, size1 = 0, spin = 0;
    float gravity = 0, drag = 0;
    Color c0, c1;
    bool additive = false, streak = false, lit = false;
    Cell cell = kPuff;
  };
  struct Decal {
    Vec3 pos, normal;
    float size = 0, age = 0, life = 0, spin = 0;
    Cell cell = kHole;
  };

  float random01();
  Vec3 random_unit();
  void spawn(const ParticleEmitter& e, const Vec3& at, const Vec3& dir);
  void add_decal(const ParticleEmitter& e, const Vec3& at, const Vec3& eye);
  void quad(std::vector<Vertex>& out, const Vec3& c, const Vec3& ax, const Vec3& ay, Cell cell,
            const Color& col);

  std::vector<Particle> particles_;  // ring
  std::vector<Decal> decals_;        // ring
  int next_particle_ = 0, next_decal_ = 0;
  uint32_t rng_ = 0x9e3779b9u;
  std::vector<Vertex> decal_vertices_, soft_vertices_, glow_vertices_;
  std::vector<std::pair<float, int>> order_;  // soft sprites by distance
};

}  // namespace corvane
