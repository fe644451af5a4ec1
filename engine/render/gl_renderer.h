#pragma once
// The OpenGL 3.3 core renderer: sky gradient, lit primitives with fog, then the UI draw list on
// top. It draws into its own framebuffer and copies that to the window, so the last frame can be
// read back (screenshots) after the window has been swapped. Needs a current GL context.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/pose.h"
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

class Renderer {
 public:
  struct Stats {
    int objects = 0;  // primitives drawn
    int draw_calls = 0;
    int ui_commands = 0;
  };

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
  struct PoseEntry {
    const PoseSource* source;
    const GameObject* object;
    PoseMatrices matrices;
  };

  void ensure_target(int width, int height);
  void draw_sky(const Color& top, const Color& bottom);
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

  bool ready_ = false;
  unsigned fbo_ = 0, color_rb_ = 0, depth_rb_ = 0;
  int target_w_ = 0, target_h_ = 0;
  unsigned lit_program_ = 0, sky_program_ = 0, ui_program_ = 0;
  unsigned empty_vao_ = 0, ui_vao_ = 0, ui_vbo_ = 0, white_texture_ = 0;
  Mesh meshes_[5];
  // Uniform locations.
  int u_mvp_ = -1, u_model_ = -1, u_normal_ = -1, u_color_ = -1, u_use_tex_ = -1, u_tex_ = -1,
      u_light_dir_ = -1, u_light_color_ = -1, u_light_count_ = -1, u_ambient_ = -1, u_camera_ = -1,
      u_fog_ = -1, u_fog_color_ = -1;
  int u_sky_top_ = -1, u_sky_bottom_ = -1, u_sky_height_ = -1;
  int u_ui_screen_ = -1, u_ui_tex_ = -1;

  std::vector<PrimitiveRenderer*> renderers_;
  std::vector<PrimitiveRenderer*> transparent_;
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
