#pragma once
// The OpenGL 3.3 core renderer: a sky with the sun, primitives lit by the sun (with a shadow map)
// and a sky/ground ambient, fog, decals and particles, then the UI draw list on top. Light is
// added in linear space and written gamma-encoded. The scene is drawn multisampled where the
// driver offers it in hardware (on a software rasteriser, or without MSAA, smoothed by FXAA)
// into its own framebuffer, which is copied to the window, so the last frame can be read back
// (screenshots). Needs a current GL context.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/pose.h"
#include "engine/render/particles.h"
#include "engine/render/pose_rig.h"
#include "engine/render/text_cache.h"
#include "engine/runtime/matrix.h"
#include "engine/ui/draw_list.h"

namespace corvane {

class World;
class GameObject;
class PrimitiveRenderer;
class Light;
class Picture;
class ParticleEmitter;

class Renderer {
 public:
  struct Stats {
    int objects = 0;  // primitives drawn
    int draw_calls = 0;
    int ui_commands = 0;
    int culled = 0;     // primitives outside the view
    int particles = 0;  // sprites and decals drawn
  };
  enum class Smoothing : uint8_t { None, Msaa, Fxaa };
  // Which faces of a part are drawn: the outside of a closed shape (wound either way), or both.
  enum class Faces : uint8_t { Culled, CulledMirrored, Both };

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles shaders and builds meshes; false with a reason when the context cannot.
  bool init(std::string& error);
  // Draws the world's frame at that size and copies it to the default framebuffer.
  void draw(World& world, int width, int height);
  // The last frame drawn, RGB rows top to bottom.
  bool read_pixels(std::vector<uint8_t>& rgb, int& width, int& height);
  bool save_png(const std::filesystem::path& file, std::string& error);
  const Stats& stats() const { return stats_; }
  TextCache& text() { return text_; }
  // How edges are smoothed: MSAA when the driver has it in hardware, else FXAA;
  // CORVANE_AA=msaa|fxaa|off picks one.
  Smoothing smoothing() const { return smoothing_; }
  int samples() const { return samples_; }

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  struct UiVertex {
    float x, y, u, v, r, g, b, a;
  };
  struct PictureTexture {
    unsigned texture = 0;
    int64_t last_used = 0;
  };
  struct DrawItem {
    PrimitiveRenderer* renderer;
    Mat4 model;
    Vec3 center;
    float radius;
  };
  // What a run of instances shares: mesh, which faces are culled, picture.
  struct BatchKey {
    uint8_t shape = 0;
    Faces faces = Faces::Both;
    unsigned texture = 0;
    bool operator==(const BatchKey&) const = default;
  };
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float pad[3];
  };
  // One instance buffer and the runs drawn from it.
  struct Batch {
    struct Run {
      BatchKey key;
      int first = 0, count = 0;
    };
    unsigned vbo = 0;
    size_t capacity = 0;  // instances the buffer holds
    std::vector<Instance> instances;
    std::vector<Run> runs;
    void clear() {
      instances.clear();
      runs.clear();
    }
  };
  struct PoseEntry {
    const PoseSource* source;
    const GameObject* object;
    PoseMatrices matrices;
  };

  void ensure_target(int width, int height);
  void draw_sky(const Mat4& inverse_vp, const Color& top, const Color& horizon, const Vec3& sun_dir,
                const Color& sun, bool has_sun);
  void draw_shadow_map(const Vec3& sun_dir, const Vec3& eye, const Vec3& forward);
  void draw_particles(World& world, const Mat4& vp, const Vec3& eye, const Color& light,
                      const Color& fog_color, const Vec3& fog);
  void draw_sprite_batch(const std::vector<ParticleSystem::Vertex>& vertices);
  void smooth_and_resolve(int width, int height);
  void draw_scene(World& world, int width, int height);
  void draw_ui(World& world, int width, int height);
  void ui_rect(const DrawRect& r, float sx, float sy);
  void ui_text(const DrawText& t, float sx, float sy);
  void ui_quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
               const Color& c);
  void ui_bind(unsigned texture);
  void ui_flush();
  unsigned picture_texture(const Picture& picture);
  const PoseEntry* pose_for(const GameObject& object);
  Mat4 model_matrix(const PrimitiveRenderer& r);
  BatchKey batch_key(const DrawItem& item, const Vec3& eye);
  void add_instance(Batch& batch, const BatchKey& key, const DrawItem& item, bool color);
  // Uploads the batch's instances; then each run is one instanced call.
  void upload(Batch& batch);
  void draw_run(const Batch& batch, const Batch::Run& run, bool lit);

  bool ready_ = false;
  unsigned fbo_ = 0, color_rb_ = 0, depth_rb_ = 0;
  // The scene's own target: multisampled renderbuffers, or a texture for FXAA to read.
  unsigned scene_fbo_ = 0, scene_color_rb_ = 0, scene_depth_rb_ = 0, scene_texture_ = 0;
  int target_w_ = 0, target_h_ = 0;
  Smoothing smoothing_ = Smoothing::None;
  int samples_ = 0;
  unsigned shadow_fbo_ = 0, shadow_texture_ = 0;
  Mat4 shadow_vp_;
  bool shadow_on_ = false;
  unsigned lit_program_ = 0, sky_program_ = 0, ui_program_ = 0, depth_program_ = 0,
           sprite_program_ = 0, fxaa_program_ = 0;
  unsigned sprite_vao_ = 0, sprite_vbo_ = 0, sprite_texture_ = 0;
  unsigned empty_vao_ = 0, ui_vao_ = 0, ui_vbo_ = 0, white_texture_ = 0;
  Mesh meshes_[5];
  // Uniform locations.
  int u_vp_ = -1, u_use_tex_ = -1, u_tex_ = -1, u_light_dir_ = -1, u_light_color_ = -1,
      u_light_count_ = -1, u_ambient_ = -1, u_camera_ = -1, u_fog_ = -1, u_fog_color_ = -1,
      u_sky_ambient_ = -1, u_ground_ambient_ = -1, u_shadow_ = -1, u_shadow_vp_ = -1,
      u_shadow_on_ = -1, u_shadow_texel_ = -1;
  int u_sky_top_ = -1, u_sky_horizon_ = -1, u_sky_inv_vp_ = -1, u_sky_viewport_ = -1,
      u_sky_sun_dir_ = -1, u_sky_sun_ = -1;
  int u_depth_vp_ = -1;
  int u_sprite_vp_ = -1, u_sprite_tex_ = -1, u_sprite_camera_ = -1, u_sprite_fog_ = -1,
      u_sprite_fog_color_ = -1;
  int u_fxaa_tex_ = -1, u_fxaa_last_ = -1;
  int u_ui_screen_ = -1, u_ui_tex_ = -1;

  std::vector<PrimitiveRenderer*> renderers_;
  std::vector<DrawItem> opaque_;
  std::vector<DrawItem> transparent_;
  // Indices into opaque_ with their keys, sorted so like parts draw together.
  struct Keyed {
    BatchKey key;
    uint32_t index;
    float near;  // metres from the eye to the part's bounds
  };
  std::vector<Keyed> keyed_;
  Batch scene_batch_, shadow_batch_;
  std::vector<ParticleEmitter*> emitters_;
  std::vector<PrimitiveRenderer*> parts_scratch_;
  ParticleSystem particles_;
  std::vector<Light*> lights_;
  std::vector<PoseEntry> poses_;
  std::vector<UiVertex> ui_vertices_;
  unsigned ui_texture_ = 0;
  std::unordered_map<uint64_t, PictureTexture> pictures_;
  std::vector<uint8_t> readback_;
  TextCache text_;
  Stats stats_;
  int64_t frame_ = 0;
};

}  // namespace corvane
