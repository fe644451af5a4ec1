#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/png_writer.h"
#include "engine/render/primitive_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/ui/picture.h"
#include "engine/ui/ui_system.h"

namespace corvane {
namespace {

// A vertex attribute's byte offset in the bound buffer, which GL takes as a pointer.
const void* attribute_offset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_mvp;
uniform mat4 u_model;
uniform mat3 u_normal;
out vec3 v_normal;
out vec3 v_world;
out vec2 v_uv;
void main() {
  v_world = (u_model * vec4(a_pos, 1.0)).xyz;
  v_normal = u_normal * a_normal;
  v_uv = a_uv;
  gl_Position = u_mvp * vec4(a_pos, 1.0);
})";

const char* kLitFragment = R"(#version 330 core
in vec3 v_normal;
in vec3 v_world;
in vec2 v_uv;
uniform vec4 u_color;
uniform sampler2D u_tex;
uniform int u_use_tex;
uniform vec3 u_light_dir[2];
uniform vec3 u_light_color[2];
uniform int u_light_count;
uniform vec3 u_ambient;
uniform vec3 u_camera;
uniform vec3 u_fog;  // start, end, on
uniform vec3 u_fog_color;
out vec4 frag;
void main() {
  vec3 n = normalize(v_normal);
  vec4 base = u_color;
  if (u_use_tex != 0) base *= texture(u_tex, v_uv);
  vec3 light = u_ambient;
  for (int i = 0; i < u_light_count; ++i)
    light += u_light_color[i] * max(dot(n, -u_light_dir[i]), 0.0);
  vec3 c = base.rgb * light;
  if (u_fog.z > 0.5) {
    float d = length(v_world - u_camera);
    float f = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    c = mix(c, u_fog_color, f);
  }
  frag = vec4(c, base.a);
})";

const char* kSkyVertex = R"(#version 330 core
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
})";

const char* kSkyFragment = R"(#version 330 core
uniform vec4 u_top;
uniform vec4 u_bottom;
uniform float u_height;
out vec4 frag;
void main() { frag = mix(u_bottom, u_top, clamp(gl_FragCoord.y / u_height, 0.0, 1.0)); })";

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
})";

const char* kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 frag;
void main() { frag = texture(u_tex, v_uv) * v_color; })";

unsigned compile(GLenum type, const char* src, std::string& error) {
  unsigned s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

unsigned link(const char* vs, const char* fs, std::string& error) {
  unsigned v = compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  unsigned f = compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  unsigned p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader link failed: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

void set_color(int loc, const Color& c) {
  glUniform4f(loc, c.r, c.g, c.b, c.a);
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
  if (!ready_) return;
  for (auto& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [serial, t] : pictures_) glDeleteTextures(1, &t.texture);
  glDeleteTextures(1, &white_texture_);
  glDeleteVertexArrays(1, &empty_vao_);
  glDeleteVertexArrays(1, &ui_vao_);
  glDeleteBuffers(1, &ui_vbo_);
  glDeleteProgram(lit_program_);
  glDeleteProgram(sky_program_);
  glDeleteProgram(ui_program_);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_rb_) glDeleteRenderbuffers(1, &color_rb_);
  if (depth_rb_) glDeleteRenderbuffers(1, &depth_rb_);
}

bool Renderer::init(std::string& error) {
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available (version " + std::to_string(epoxy_gl_version()) + ")";
    return false;
  }
  lit_program_ = link(kLitVertex, kLitFragment, error);
  sky_program_ = lit_program_ ? link(kSkyVertex, kSkyFragment, error) : 0;
  ui_program_ = sky_program_ ? link(kUiVertex, kUiFragment, error) : 0;
  if (!ui_program_) return false;
  auto loc = [&](const char* n) { return glGetUniformLocation(lit_program_, n); };
  u_mvp_ = loc("u_mvp");
  u_model_ = loc("u_model");
  u_normal_ = loc("u_normal");
  u_color_ = loc("u_color");
  u_use_tex_ = loc("u_use_tex");
  u_tex_ = loc("u_tex");
  u_light_dir_ = loc("u_light_dir");
  u_light_color_ = loc("u_light_color");
  u_light_count_ = loc("u_light_count");
  u_ambient_ = loc("u_ambient");
  u_camera_ = loc("u_camera");
  u_fog_ = loc("u_fog");
  u_fog_color_ = loc("u_fog_color");
  u_sky_top_ = glGetUniformLocation(sky_program_, "u_top");
  u_sky_bottom_ = glGetUniformLocation(sky_program_, "u_bottom");
  u_sky_height_ = glGetUniformLocation(sky_program_, "u_height");
  u_ui_screen_ = glGetUniformLocation(ui_program_, "u_screen");
  u_ui_tex_ = glGetUniformLocation(ui_program_, "u_tex");

  for (int s = 0; s < 5; ++s) {
    MeshData data = build_primitive(static_cast<PrimitiveShape>(s));
    Mesh& m = meshes_[s];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 4),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          attribute_offset(offsetof(MeshVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          attribute_offset(offsetof(MeshVertex, u)));
    m.count = static_cast<int>(data.indices.size());
  }
  glGenVertexArrays(1, &empty_vao_);
  glGenVertexArrays(1, &ui_vao_);
  glBindVertexArray(ui_vao_);
  glGenBuffers(1, &ui_vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        attribute_offset(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        attribute_offset(offsetof(UiVertex, r)));
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_texture_);
  glBindTexture(GL_TEXTURE_2D, white_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  ui_vertices_.reserve(6 * 1024);
  renderers_.reserve(512);
  poses_.reserve(64);
  text_.init();
  ready_ = true;
  return true;
}

void Renderer::ensure_target(int width, int height) {
  if (fbo_ && width == target_w_ && height == target_h_) return;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_rb_);
    glGenRenderbuffers(1, &depth_rb_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, color_rb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_rb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_rb_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depth_rb_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    log_engine("render", "the offscreen framebuffer is incomplete");
  target_w_ = width;
  target_h_ = height;
}

void Renderer::draw(World& world, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0) return;
  ++frame_;
  stats_ = {};
  ensure_target(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(0.1f, 0.1f, 0.12f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw_scene(world, width, height);
  draw_ui(world, width, height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  text_.end_frame();
  if (pictures_.size() > 256)
    for (auto it = pictures_.begin(); it != pictures_.end();) {
      if (frame_ - it->second.last_used > 600) {
        glDeleteTextures(1, &it->second.texture);
        it = pictures_.erase(it);
      } else {
        ++it;
      }
    }
}

void Renderer::draw_sky(const Color& top, const Color& bottom) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(sky_program_);
  set_color(u_sky_top_, top);
  set_color(u_sky_bottom_, bottom);
  glUniform1f(u_sky_height_, static_cast<float>(target_h_));
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draw_calls;
}

const Renderer::PoseEntry* Renderer::pose_for(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (const auto& e : poses_)
      if (e.object == o) return &e;
    for (const auto& c : o->components()) {
      if (!c || c->destroyed()) continue;
      if (auto* ps = component_cast<const PoseSource>(c.get())) {
        poses_.push_back({ps, o, {}});
        compute_pose_matrices(ps->pose(), poses_.back().matrices);
        return &poses_.back();
      }
    }
  }
  return nullptr;
}

Mat4 Renderer::model_matrix(const PrimitiveRenderer& r) {
  const Transform& t = r.game_object().transform();
  Mat4 part = r.part_matrix();
  if (auto bone = r.bone_kind()) {
    if (const PoseEntry* pe = pose_for(r.game_object())) {
      Mat4 ps_world = pe->object->transform().local_to_world();
      bool same = pe->object == &r.game_object();
      Mat4 rel = same ? Mat4::identity() : ps_world.inverse() * t.local_to_world();
      Vec3 pivot = r.custom_pivot        ? rel.transform_point(r.pivot)
                   : is_body_bone(*bone) ? rig_joint(*bone)
                                         : rel.transform_point(r.offset);
      Mat4 b = bone_matrix_about(pe->source->pose(), pe->matrices, *bone, pivot);
      return ps_world * b * rel * part;
    }
  }
  return t.local_to_world() * part;
}

void Renderer::draw_scene(World& world, int width, int height) {
  Camera* cam = Camera::rendering(world);
  if (!cam) return;
  draw_sky(cam->background_top, cam->background_bottom);

  float aspect = static_cast<float>(width) / static_cast<float>(height);
  Mat4 vp = cam->projection_matrix(aspect) * cam->view_matrix();
  Vec3 eye = cam->transform().position();

  struct Look {
    Color ambient{0.42f, 0.44f, 0.48f, 1};  // as RenderSettings' defaults
    bool fog = false;
    Color fog_color;
    float fog_start = 0, fog_end = 1;
  } look;
  if (const RenderSettings* s = world.find_object_of_type<RenderSettings>(); s && s->enabled())
    look = {s->ambient_light, s->fog, s->fog_color, s->fog_start_distance, s->fog_end_distance};

  lights_.clear();
  world.find_objects_of_type<Light>(lights_);
  std::erase_if(lights_, [](Light* l) { return !l->enabled(); });
  std::sort(lights_.begin(), lights_.end(),
            [](Light* a, Light* b) { return a->intensity > b->intensity; });
  float dirs[6] = {0.3f, -0.8f, 0.5f, 0, 0, 0}, cols[6] = {0.6f, 0.6f, 0.55f, 0, 0, 0};
  int light_count = 1;  // a soft key light when the scene has none
  if (!lights_.empty()) {
    light_count = std::min<int>(2, static_cast<int>(lights_.size()));
    for (int i = 0; i < light_count; ++i) {
      Vec3 d = lights_[i]->transform().forward();
      Color c = lights_[i]->color;
      float k = lights_[i]->intensity;
      dirs[i * 3] = d.x, dirs[i * 3 + 1] = d.y, dirs[i * 3 + 2] = d.z;
      cols[i * 3] = c.r * k, cols[i * 3 + 1] = c.g * k, cols[i * 3 + 2] = c.b * k;
    }
  } else {
    Vec3 d = Vec3{dirs[0], dirs[1], dirs[2]}.normalized();
    dirs[0] = d.x, dirs[1] = d.y, dirs[2] = d.z;
  }

  glUseProgram(lit_program_);
  glUniform3fv(u_light_dir_, 2, dirs);
  glUniform3fv(u_light_color_, 2, cols);
  glUniform1i(u_light_count_, light_count);
  glUniform3f(u_ambient_, look.ambient.r, look.ambient.g, look.ambient.b);
  glUniform3f(u_camera_, eye.x, eye.y, eye.z);
  glUniform3f(u_fog_, look.fog_start, look.fog_end, look.fog ? 1.0f : 0.0f);
  glUniform3f(u_fog_color_, look.fog_color.r, look.fog_color.g, look.fog_color.b);
  glUniform1i(u_tex_, 0);
  glActiveTexture(GL_TEXTURE0);

  renderers_.clear();
  transparent_.clear();
  poses_.clear();
  world.find_objects_of_type<PrimitiveRenderer>(renderers_);
  auto draw_one = [&](PrimitiveRenderer& r) {
    Mat4 model = model_matrix(r);
    Mat4 mvp = vp * model;
    Mat4 inv = model.inverse();
    float normal[9];
    for (int c = 0; c < 3; ++c)
      for (int row = 0; row < 3; ++row) normal[c * 3 + row] = inv.at(c, row);
    glUniformMatrix4fv(u_mvp_, 1, GL_FALSE, mvp.m);
    glUniformMatrix4fv(u_model_, 1, GL_FALSE, model.m);
    glUniformMatrix3fv(u_normal_, 1, GL_FALSE, normal);
    Color c = r.final_color();
    set_color(u_color_, c);
    if (r.texture) {
      glBindTexture(GL_TEXTURE_2D, picture_texture(*r.texture));
      glUniform1i(u_use_tex_, 1);
    } else {
      glUniform1i(u_use_tex_, 0);
    }
    const Mesh& m = meshes_[static_cast<int>(r.shape_kind())];
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    ++stats_.draw_calls;
    ++stats_.objects;
  };
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (PrimitiveRenderer* r : renderers_) {
    if (!r->enabled()) continue;
    if (r->final_color().a < 0.999f) {
      transparent_.push_back(r);
      continue;
    }
    draw_one(*r);
  }
  if (!transparent_.empty()) {
    // Far to near, so overlapping fades blend in order.
    std::sort(transparent_.begin(), transparent_.end(),
              [&](PrimitiveRenderer* a, PrimitiveRenderer* b) {
                return (a->transform().position() - eye).sqr_length() >
                       (b->transform().position() - eye).sqr_length();
              });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (PrimitiveRenderer* r : transparent_)
      if (r->final_color().a > 0.001f) draw_one(*r);
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
}

unsigned Renderer::picture_texture(const Picture& picture) {
  auto [it, inserted] = pictures_.try_emplace(picture.serial());
  it->second.last_used = frame_;
  if (!inserted) return it->second.texture;
  glGenTextures(1, &it->second.texture);
  glBindTexture(GL_TEXTURE_2D, it->second.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width(), picture.height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, picture.pixels().data());
  // Mipmaps: pictures painted for the largest window must not shimmer on a small one.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return it->second.texture;
}

// ---- UI ----------------------------------------------------------------------------------------

void Renderer::ui_bind(unsigned texture) {
  if (texture == ui_texture_) return;
  ui_flush();
  ui_texture_ = texture;
}

void Renderer::ui_flush() {
  if (ui_vertices_.empty()) return;
  glBindTexture(GL_TEXTURE_2D, ui_texture_ ? ui_texture_ : white_texture_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_vertices_.size() * sizeof(UiVertex)),
               ui_vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ui_vertices_.size()));
  ++stats_.draw_calls;
  ui_vertices_.clear();
}

void Renderer::ui_quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                       float v1, const Color& c) {
  // v0 is the texture row at y0 (the bottom edge).
  UiVertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a},
      d{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
  ui_vertices_.insert(ui_vertices_.end(), {a, b, d, a, d, e});
}

void Renderer::ui_rect(const DrawRect& r, float sx, float sy) {
  float x0 = r.rect.x * sx, y0 = r.rect.y * sy;
  float x1 = x0 + r.rect.width * sx, y1 = y0 + r.rect.height * sy;
  if (x1 <= x0 || y1 <= y0 || r.color.a <= 0) return;
  const UiRect whole{x0, y0, x1 - x0, y1 - y0};
  ui_bind(r.picture ? picture_texture(*r.picture) : white_texture_);
  const float amount = std::clamp(r.fill_amount, 0.0f, 1.0f);
  // Texture rows run top to bottom: v 0 is the top edge, 1 the bottom.
  float u0 = 0, u1 = 1, vb = 1, vt = 0;
  switch (static_cast<FillMethod>(r.fill_method)) {
    case FillMethod::Horizontal:
      if (r.fill_origin == 1) {
        x0 = x1 - (x1 - x0) * amount;
        u0 = 1 - amount;
      } else {
        x1 = x0 + (x1 - x0) * amount;
        u1 = amount;
      }
      break;
    case FillMethod::Vertical:
      if (r.fill_origin == 1) {
        y0 = y1 - (y1 - y0) * amount;
        vb = amount;
      } else {
        y1 = y0 + (y1 - y0) * amount;
        vt = 1 - amount;
      }
      break;
    case FillMethod::Radial360: {
      if (amount <= 0) return;
      if (amount >= 1) break;
      const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
      static constexpr float kStart[4] = {-90, 0, 90, 180};
      const float start = kStart[std::clamp(r.fill_origin, 0, 3)];
      const float dir = r.fill_clockwise ? -1.0f : 1.0f;
      const float sweep = amount * 360.0f;
      // Steps along the sweep: its ends and every rect corner inside it, so each fan triangle
      // meets one straight edge.
      float steps[8];
      int n = 0;
      steps[n++] = 0;
      const float corners[4] = {std::atan2(hh, hw) * kRad2Deg, 180 - std::atan2(hh, hw) * kRad2Deg,
                                180 + std::atan2(hh, hw) * kRad2Deg,
                                360 - std::atan2(hh, hw) * kRad2Deg};
      for (float c : corners) {
        float rel = std::fmod((c - start) * dir + 720.0f, 360.0f);
        if (rel > 0 && rel < sweep) steps[n++] = rel;
      }
      steps[n++] = sweep;
      // Insertion sort of at most six values (std::sort here trips a GCC 12 bounds warning).
      for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && steps[j] < steps[j - 1]; --j) std::swap(steps[j], steps[j - 1]);
      auto point = [&](float rel, float& px, float& py) {
        float a = (start + dir * rel) * kDeg2Rad;
        float dx = std::cos(a), dy = std::sin(a);
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
        px = cx + dx * t;
        py = cy + dy * t;
      };
      auto vertex = [&](float px, float py) {
        return UiVertex{px,
                        py,
                        (px - x0) / (x1 - x0),
                        1 - (py - y0) / (y1 - y0),
                        r.color.r,
                        r.color.g,
                        r.color.b,
                        r.color.a};
      };
      for (int i = 0; i + 1 < n; ++i) {
        float ax, ay, bx, by;
        point(steps[i], ax, ay);
        point(steps[i + 1], bx, by);
        ui_vertices_.push_back(vertex(cx, cy));
        ui_vertices_.push_back(vertex(ax, ay));
        ui_vertices_.push_back(vertex(bx, by));
      }
      return;
    }
    default:
      break;
  }
  if (x1 <= x0 || y1 <= y0) return;
  if (r.picture && r.picture->sliced()) {
    // A radial fill above keeps the whole picture stretched; other fills crop the pieces.
    DrawRect window_rect = r;
    window_rect.rect = whole;
    window_rect.slice_scale = {r.slice_scale.x * sx, r.slice_scale.y * sy};
    SlicePiece pieces[9];
    const int n = slice_pieces(window_rect, {x0, y0, x1 - x0, y1 - y0}, pieces);
    for (int i = 0; i < n; ++i) {
      const SlicePiece& p = pieces[i];
      ui_quad(p.rect.x, p.rect.y, p.rect.x + p.rect.width, p.rect.y + p.rect.height, p.u0, 1 - p.v0,
              p.u1, 1 - p.v1, r.color);
    }
    return;
  }
  ui_quad(x0, y0, x1, y1, u0, vb, u1, vt, r.color);
}

void Renderer::ui_text(const DrawText& t, float sx, float sy) {
  if (t.utf8.empty() || t.color.a <= 0) return;
  const float rx = t.rect.x * sx, ry = t.rect.y * sy, rw = t.rect.width * sx,
              rh = t.rect.height * sy;
  const int px = static_cast<int>(std::lround(t.font_size * sy));
  const int row = std::clamp(t.alignment, 0, 8) / 3, col = std::clamp(t.alignment, 0, 8) % 3;
  auto place = [&](float w, float h, float& x, float& y) {
    x = col == 0 ? rx : col == 1 ? rx + (rw - w) / 2 : rx + rw - w;
    y = row == 0 ? ry + rh - h : row == 1 ? ry + (rh - h) / 2 : ry;
    x = std::round(x);
    y = std::round(y);
  };
  if (const TextCache::Texture* tex = text_.get(t.utf8, px, static_cast<int>(rw), col)) {
    float x, y;
    place(static_cast<float>(tex->width), static_cast<float>(tex->height), x, y);
    ui_bind(tex->texture);
    ui_quad(x, y, x + tex->width, y + tex->height, 0, 1, 1, 0, t.color);
    return;
  }
  if (text_.has_font()) return;
  // No font: one box per character, so layouts still show where text goes.
  int chars = 0;
  for (unsigned char ch : t.utf8)
    if ((ch & 0xC0) != 0x80 && ch != ' ') ++chars;
  const float adv = px * 0.6f, w = adv * static_cast<float>(chars), h = px * 0.7f;
  float x, y;
  place(w, h, x, y);
  ui_bind(white_texture_);
  for (int i = 0; i < chars; ++i)
    ui_quad(x + adv * i + 1, y, x + adv * (i + 1) - 1, y + h, 0, 0, 1, 1, t.color);
}

void Renderer::draw_ui(World& world, int width, int height) {
  UiSystem* ui = world.find_system<UiSystem>();
  if (!ui) return;
  const DrawList& list = ui->build_draw_list();
  if (list.empty()) return;
  Vec2 screen = list.screen_size();
  const float sx = screen.x > 0 ? width / screen.x : 1, sy = screen.y > 0 ? height / screen.y : 1;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(ui_program_);
  glUniform2f(u_ui_screen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(u_ui_tex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(ui_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  ui_texture_ = white_texture_;
  for (const auto& c : list.commands()) {
    if (c.kind == DrawList::Kind::Rect)
      ui_rect(list.rect(c), sx, sy);
    else
      ui_text(list.text(c), sx, sy);
    ++stats_.ui_commands;
  }
  ui_flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

bool Renderer::read_pixels(std::vector<uint8_t>& rgb, int& width, int& height) {
  if (!ready_ || !fbo_) return false;
  width = target_w_;
  height = target_h_;
  readback_.resize(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readback_.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgb.resize(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = readback_.data() + static_cast<size_t>(height - 1 - y) * width * 4;
    uint8_t* dst = rgb.data() + static_cast<size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      dst[x * 3] = src[x * 4];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  return true;
}

bool Renderer::save_png(const std::filesystem::path& file, std::string& error) {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (!read_pixels(rgb, w, h)) {
    error = "nothing has been drawn yet";
    return false;
  }
  return write_png(file, w, h, 3, rgb, error);
}

}  // namespace corvane
