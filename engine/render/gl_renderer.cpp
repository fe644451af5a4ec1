/*
 * Draws a frame of a world with OpenGL 3.3: lit primitive parts, a sun shadow map, sky, particles
 * and UI. After init has succeeded once, draw runs the passes in a fixed order: draw_scene sorts
 * the parts into batches and draws them, smooth_and_resolve brings the scene into fbo_, draw_ui
 * paints over it, and the result is copied to the window. Parts of one shape share a mesh and
 * differ in instance data, so a run of equal keys becomes one draw call. GL state carries over
 * between passes, so culling, blending and depth writes must be put back.
 */
#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/particle_emitter.h"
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

// Every part is an instance: its model matrix, normal matrix and colour come per instance, so
// one call draws every part of a shape.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 a_model;
layout(location = 7) in mat3 a_normal_matrix;
layout(location = 10) in vec4 a_color;
uniform mat4 u_vp;
uniform mat4 u_shadow_vp;
uniform float u_shadow_texel;  // metres
out vec3 v_normal;
out vec3 v_world;
out vec2 v_uv;
out vec3 v_shadow;
flat out vec4 v_color;
void main() {
  vec4 world = a_model * vec4(a_pos, 1.0);
  v_world = world.xyz;
  v_normal = a_normal_matrix * a_normal;
  v_uv = a_uv;
  v_color = a_color;
  // The sun's view is orthographic, so its coordinates interpolate exactly: worked out here, not
  // per pixel. Pushed off the surface along its normal, so flat ground does not shadow itself.
  vec3 n = normalize(v_normal);
  v_shadow = (u_shadow_vp * vec4(v_world + n * (u_shadow_texel * 1.5), 1.0)).xyz * 0.5 + 0.5;
  gl_Position = u_vp * world;
})";

// Light 0 alone is shadowed, as the shadow map is drawn from it. The shadow fades over the outer
// fifth of the map so its border shows no line: at v_shadow.x = 0.95, edge is 0.9, smoothstep
// gives 0.5 and half the shadow is left. Points beyond the map count as lit.
const char* kLitFragment = R"(#version 330 core
in vec3 v_normal;
in vec3 v_world;
in vec2 v_uv;
in vec3 v_shadow;
flat in vec4 v_color;
uniform sampler2D u_tex;
uniform int u_use_tex;
uniform vec3 u_light_dir[2];
uniform vec3 u_light_color[2];  // linear
uniform int u_light_count;
uniform vec3 u_sky_ambient;     // linear, from above
uniform vec3 u_ground_ambient;  // linear, from below
uniform vec3 u_camera;
uniform vec3 u_fog;  // start, end, on
uniform vec3 u_fog_color;
uniform sampler2DShadow u_shadow;
uniform int u_shadow_on;
out vec4 frag;
float sun_visible() {
  if (u_shadow_on == 0) return 1.0;
  vec2 edge = abs(v_shadow.xy - 0.5) * 2.0;
  float fade = smoothstep(0.8, 1.0, max(edge.x, edge.y));
  if (fade >= 1.0 || v_shadow.z >= 1.0) return 1.0;
  // One compare, filtered by the hardware across the four nearest texels: a soft edge for the
  // price of one fetch.
  float s = texture(u_shadow, v_shadow);
  return mix(s, 1.0, fade);
}
void main() {
  vec3 n = normalize(v_normal);
  // Open parts (and any the eye is inside) show both sides: light the side that faces the eye.
  if (dot(n, u_camera - v_world) < 0.0) n = -n;
  vec4 base = v_color;
  if (u_use_tex != 0) base *= texture(u_tex, v_uv);
  // Gamma 2 (square and square root): close to sRGB and far cheaper than pow on a software
  // rasteriser.
  vec3 albedo = base.rgb * base.rgb;
  vec3 light = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5);
  for (int i = 0; i < u_light_count; ++i) {
    float k = max(dot(n, -u_light_dir[i]), 0.0);
    if (i == 0 && k > 0.0) k *= sun_visible();
    light += u_light_color[i] * k;
  }
  vec3 c = sqrt(albedo * light);
  // Fog blends as seen, in display space, so a place's haze keeps the weight it was given.
  if (u_fog.z > 0.5) {
    float d = length(v_world - u_camera);
    float f = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    c = mix(c, u_fog_color, f);
  }
  frag = vec4(c, base.a);
})";

// Uses locations 0 and 3 just as the lit shader does, so the same vertex arrays and instance
// layout serve both passes.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 3) in mat4 a_model;
uniform mat4 u_vp;
void main() { gl_Position = u_vp * (a_model * vec4(a_pos, 1.0)); })";

const char* kDepthFragment = R"(#version 330 core
void main() {})";

// One triangle covers the screen, without a buffer: ids 0, 1, 2 give (-1,-1), (3,-1), (-1,3). With
// z = w = 1 it lies on the far plane, so a less-or-equal test passes only against cleared depth.
// It winds counterclockwise.
const char* kSkyVertex = R"(#version 330 core
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
})";

// By the view ray's height: the zenith colour above, the horizon (the fog, where there is fog)
// at eye level, a darker haze below; and the sun's disc and glow where it stands.
const char* kSkyFragment = R"(#version 330 core
uniform vec3 u_top;      // linear
uniform vec3 u_horizon;  // linear
uniform mat4 u_inv_vp;
uniform vec2 u_viewport;
uniform vec3 u_sun_dir;  // towards the sun
uniform vec3 u_sun;      // linear; zero when there is no sun
out vec4 frag;
void main() {
  vec2 ndc = gl_FragCoord.xy / u_viewport * 2.0 - 1.0;
  vec4 a = u_inv_vp * vec4(ndc, -1.0, 1.0);
  vec4 b = u_inv_vp * vec4(ndc, 1.0, 1.0);
  vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
  float h = d.y;
  // The top colour from 30 degrees up.
  vec3 c = h >= 0.0 ? mix(u_horizon, u_top, sqrt(min(h * 2.0, 1.0)))
                    : mix(u_horizon, u_horizon * 0.8, smoothstep(0.0, 0.25, -h));
  float s = max(dot(d, u_sun_dir), 0.0);
  // Powers by multiplying: the disc (about a degree), a tight glow and a wide one.
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s32 = s8 * s8 * s8 * s8;
  c += u_sun * (smoothstep(0.99975, 0.9999, s) * 6.0 + s32 * s8 * 0.35 + s4 * s2 * 0.12);
  frag = vec4(sqrt(c), 1.0);
})";

const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_vp;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_world = a_pos;
  gl_Position = u_vp * vec4(a_pos, 1.0);
})";

const char* kSpriteFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
uniform sampler2D u_tex;
uniform vec3 u_camera;
uniform vec3 u_fog;        // start, end, on
uniform vec3 u_fog_color;  // display space
out vec4 frag;
void main() {
  vec4 c = texture(u_tex, v_uv) * v_color;
  if (u_fog.z > 0.5) {
    float d = length(v_world - u_camera);
    float f = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    c.rgb = mix(c.rgb, u_fog_color, f);
  }
  frag = c;
})";

const char* kFxaaVertex = R"(#version 330 core
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

// A small FXAA: where the contrast says there is an edge, the pixel takes in its diagonal
// neighbours. A software rasteriser runs both sides of a branch, so it is five fetches in all:
// the neighbours read to find the edge are the ones blended.
const char* kFxaaFragment = R"(#version 330 core
uniform sampler2D u_tex;
uniform ivec2 u_last;  // the last pixel's column and row
out vec4 frag;
vec3 at(ivec2 q) { return texelFetch(u_tex, clamp(q, ivec2(0), u_last), 0).rgb; }
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec3 m = texelFetch(u_tex, p, 0).rgb;
  vec3 nw = at(p + ivec2(-1, -1));
  vec3 ne = at(p + ivec2(1, -1));
  vec3 sw = at(p + ivec2(-1, 1));
  vec3 se = at(p + ivec2(1, 1));
  // Contrast from green alone.
  float lo = min(m.g, min(min(nw.g, ne.g), min(sw.g, se.g)));
  float hi = max(m.g, max(max(nw.g, ne.g), max(sw.g, se.g)));
  float edge = clamp(((hi - lo) - max(0.05, hi * 0.125)) * 8.0, 0.0, 1.0);
  // Along a diagonal edge the pair lying on it blends in more than the pair across it.
  float d1 = abs(nw.g - se.g), d2 = abs(ne.g - sw.g);
  float k = d1 + d2 > 1e-4 ? d1 / (d1 + d2) : 0.5;
  vec3 around = mix((nw + se) * 0.5, (ne + sw) * 0.5, k) * 0.5 +
                (nw + ne + sw + se) * 0.125;
  frag = vec4(mix(m, around, edge * 0.5), 1.0);
})";

// Positions are target pixels from the bottom left: x = 400 on a target 800 wide maps to 0, the
// middle.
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

// Returns 0 with error set on failure. If the fragment shader fails, the finished vertex shader is
// deleted too, so nothing is left for the caller to release.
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
  // An attached shader is only marked for deletion and lives until its program goes, so both
  // handles can be dropped before the status check.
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

// Gamma 2, as the shaders decode.
float to_linear(float c) {
  // The clamp matters because squaring loses the sign: -0.5 would become 0.25 instead of 0.
  return std::max(c, 0.0f) * std::max(c, 0.0f);
}
Color to_linear(const Color& c) {
  return {to_linear(c.r), to_linear(c.g), to_linear(c.b), c.a};
}
void set_rgb(int loc, const Color& c) {
  glUniform3f(loc, c.r, c.g, c.b);
}

// Texels along a side. Over the 80 m square, one texel is 80 / 1024 = 0.078 m, the step
// draw_shadow_map snaps to and the unit of the lit shader's offset along the normal.
constexpr int kShadowSize = 1024;
constexpr float kShadowHalfSize = 40;      // metres each way from the shadow's centre
// With a half size of 40 m, the square still takes in about 8 m behind the eye under a high sun.
constexpr float kShadowAhead = 32;         // the centre sits this far ahead of the eye
constexpr float kShadowDepth = 300;        // metres of casters along the sun
constexpr float kShadowMinRadius = 0.12f;  // metres
constexpr int kSpriteCell = 64;
// Content gave the sun as it looked when summed on screen; in linear terms it takes this much
// more to light the open as brightly (and shadows now take it away).
constexpr float kSunGain = 1.6f;
// A face turned up gets 1.25 times the ambient and one turned down 0.75.
constexpr float kHemisphere = 0.25f;  // ambient from above is this much over the mean

// Planes of a view-projection; a sphere outside one of them is out of view.
struct Frustum {
  float p[6][4];
  explicit Frustum(const Mat4& m) {
    for (int i = 0; i < 3; ++i)
      for (int sign = 0; sign < 2; ++sign) {
        float* q = p[i * 2 + sign];
        const float k = sign ? -1.0f : 1.0f;
        // A clip-space point is inside when -w <= x <= w, and likewise for y and z. Row 3 yields w
        // and row i the axis, so their sum and difference are the two planes of that axis, normals
        // pointing inwards.
        for (int c = 0; c < 4; ++c) q[c] = m.at(3, c) + k * m.at(i, c);
        // Unit normals make the plane equation a distance in world units, which sees() can compare
        // with a radius.
        const float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
        if (len > 0)
          for (float& v : std::span<float, 4>(q, 4)) v /= len;
      }
  }
  // A sphere of radius 3 centred 2 m outside a plane still counts as seen, since -2 < -3 is false.
  // Near a corner of the view a sphere may pass though it lies outside, so the test errs towards
  // drawing.
  bool sees(const Vec3& c, float r) const {
    for (const auto& q : p)
      if (q[0] * c.x + q[1] * c.y + q[2] * c.z + q[3] < -r) return false;
    return true;
  }
};

// Sprite and decal pictures, drawn here rather than loaded: a soft puff, a fragment, a bullet
// hole and a scorch mark side by side.
float hash_noise(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}
float smooth_noise(float x, float y, int seed) {
  // floor keeps the fraction in 0 to 1 below zero too: x = -0.3 gives cell -1 and fraction 0.7,
  // where a plain cast would give cell 0 and -0.3.
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = hash_noise(ix, iy, seed), b = hash_noise(ix + 1, iy, seed),
              c = hash_noise(ix, iy + 1, seed), d = hash_noise(ix + 1, iy + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Paints straight, not premultiplied, RGBA, as the GL_SRC_ALPHA blending in draw_particles
// expects. The colour is grey, so the vertex colour does the tinting.
std::vector<uint8_t> sprite_atlas() {
  const int w = kSpriteCell * ParticleSystem::kCells, h = kSpriteCell;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
  for (int cell = 0; cell < ParticleSystem::kCells; ++cell)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < kSpriteCell; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / kSpriteCell * 2 - 1;
        const float v = (static_cast<float>(y) + 0.5f) / kSpriteCell * 2 - 1;
        const float r = std::sqrt(u * u + v * v);
        // The weights sum to 1, so n stays in 0 to 1. The cell number seeds both layers, giving
        // the pictures different patterns.
        const float n = 0.6f * smooth_noise(u * 3 + 7, v * 3 + 3, cell) +
                        0.4f * smooth_noise(u * 7 + 1, v * 7 + 9, cell + 11);
        float lum = 1, a = 0;
        switch (cell) {
          case ParticleSystem::kPuff:
            // The noise bends the rim, which lies at r = 1 / (0.85 + 0.3 n), between 0.87 and
            // 1.18. With n = 0.5 and r = 0.5, alpha is 0.5 to the power 1.6, about 0.33.
            a = std::pow(std::clamp(1 - r * (0.85f + 0.3f * n), 0.0f, 1.0f), 1.6f);
            lum = 0.85f + 0.15f * n;
            break;
          case ParticleSystem::kChunk:
            a = std::max(std::fabs(u), std::fabs(v)) < 0.45f + 0.3f * n ? 1.0f : 0.0f;
            lum = 0.6f + 0.4f * n;
            break;
          case ParticleSystem::kHole:
            lum = r < 0.22f ? 0.02f : 0.12f + 0.2f * n;
            a = r < 0.22f   ? 1.0f
                : r < 0.95f ? std::clamp((0.95f - r) * 1.6f, 0.0f, 1.0f) * (0.4f + 0.5f * n)
                            : 0.0f;
            break;
          default:  // scorch
            lum = 0.05f + 0.1f * n;
            a = std::clamp((1 - r) * 1.8f, 0.0f, 1.0f) * (0.55f + 0.45f * n);
            break;
        }
        // The cells share rows, so a step in y skips the whole atlas width, not one cell.
        const size_t i = (static_cast<size_t>(y) * w + cell * kSpriteCell + x) * 4;
        const auto byte = [](float f) {
          return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255));
        };
        px[i] = px[i + 1] = px[i + 2] = byte(lum);
        px[i + 3] = byte(a);
      }
  return px;
}

// Needs a current GL context for the renderer's name. An unset or unknown CORVANE_AA leads to the
// automatic choice. Even an explicit msaa may end as FXAA, when init finds fewer than two samples.
Renderer::Smoothing smoothing_wanted() {
  const char* env = std::getenv("CORVANE_AA");
  const std::string_view want = env ? env : "";
  if (want == "off") return Renderer::Smoothing::None;
  if (want == "fxaa") return Renderer::Smoothing::Fxaa;
  if (want == "msaa") return Renderer::Smoothing::Msaa;
  // A software rasteriser shades and stores every sample: there one FXAA pass costs far less.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string_view renderer = name ? name : "";
  for (std::string_view soft : {"llvmpipe", "softpipe", "SwiftShader"})
    if (renderer.find(soft) != std::string_view::npos) return Renderer::Smoothing::Fxaa;
  return Renderer::Smoothing::Msaa;
}

}  // namespace

Renderer::Renderer() = default;

// Needs init's GL context to be current. Deletes nothing unless init ran to its end. GL ignores
// the name 0, so a shadow framebuffer that init gave up on needs no check.
Renderer::~Renderer() {
  if (!ready_) return;
  for (auto& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [serial, t] : pictures_) glDeleteTextures(1, &t.texture);
  glDeleteTextures(1, &white_texture_);
  glDeleteTextures(1, &sprite_texture_);
  glDeleteTextures(1, &shadow_texture_);
  glDeleteFramebuffers(1, &shadow_fbo_);
  glDeleteVertexArrays(1, &empty_vao_);
  glDeleteVertexArrays(1, &ui_vao_);
  glDeleteBuffers(1, &ui_vbo_);
  glDeleteVertexArrays(1, &sprite_vao_);
  glDeleteBuffers(1, &sprite_vbo_);
  for (unsigned p :
       {lit_program_, sky_program_, ui_program_, depth_program_, sprite_program_, fxaa_program_})
    glDeleteProgram(p);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_rb_) glDeleteRenderbuffers(1, &color_rb_);
  if (depth_rb_) glDeleteRenderbuffers(1, &depth_rb_);
  if (scene_fbo_) glDeleteFramebuffers(1, &scene_fbo_);
  if (scene_color_rb_) glDeleteRenderbuffers(1, &scene_color_rb_);
  if (scene_depth_rb_) glDeleteRenderbuffers(1, &scene_depth_rb_);
  if (scene_texture_) glDeleteTextures(1, &scene_texture_);
}

// Call with a current context before the first draw. The draw methods rely unchecked on what is
// set up here, so ready_ turns true only at the end. Lack of shadows or multisampling is no error;
// init goes on with less.
bool Renderer::init(std::string& error) {
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available (version " + std::to_string(epoxy_gl_version()) + ")";
    return false;
  }
  struct Source {
    unsigned* program;
    const char *vs, *fs;
  } sources[] = {{&lit_program_, kLitVertex, kLitFragment},
                 {&sky_program_, kSkyVertex, kSkyFragment},
                 {&ui_program_, kUiVertex, kUiFragment},
                 {&depth_program_, kDepthVertex, kDepthFragment},
                 {&sprite_program_, kSpriteVertex, kSpriteFragment},
                 {&fxaa_program_, kFxaaVertex, kFxaaFragment}};
  for (const Source& src : sources) {
    *src.program = link(src.vs, src.fs, error);
    if (!*src.program) return false;
  }
  // A uniform that the driver optimised away yields -1, which glUniform calls ignore, so locations
  // are not checked.
  auto loc = [&](const char* n) { return glGetUniformLocation(lit_program_, n); };
  u_vp_ = loc("u_vp");
  u_use_tex_ = loc("u_use_tex");
  u_tex_ = loc("u_tex");
  u_light_dir_ = loc("u_light_dir");
  u_light_color_ = loc("u_light_color");
  u_light_count_ = loc("u_light_count");
  u_sky_ambient_ = loc("u_sky_ambient");
  u_ground_ambient_ = loc("u_ground_ambient");
  u_camera_ = loc("u_camera");
  u_fog_ = loc("u_fog");
  u_fog_color_ = loc("u_fog_color");
  u_shadow_ = loc("u_shadow");
  u_shadow_vp_ = loc("u_shadow_vp");
  u_shadow_on_ = loc("u_shadow_on");
  u_shadow_texel_ = loc("u_shadow_texel");
  u_sky_top_ = glGetUniformLocation(sky_program_, "u_top");
  u_sky_horizon_ = glGetUniformLocation(sky_program_, "u_horizon");
  u_sky_inv_vp_ = glGetUniformLocation(sky_program_, "u_inv_vp");
  u_sky_viewport_ = glGetUniformLocation(sky_program_, "u_viewport");
  u_sky_sun_dir_ = glGetUniformLocation(sky_program_, "u_sun_dir");
  u_sky_sun_ = glGetUniformLocation(sky_program_, "u_sun");
  u_ui_screen_ = glGetUniformLocation(ui_program_, "u_screen");
  u_ui_tex_ = glGetUniformLocation(ui_program_, "u_tex");
  u_depth_vp_ = glGetUniformLocation(depth_program_, "u_vp");
  u_sprite_vp_ = glGetUniformLocation(sprite_program_, "u_vp");
  u_sprite_tex_ = glGetUniformLocation(sprite_program_, "u_tex");
  u_sprite_camera_ = glGetUniformLocation(sprite_program_, "u_camera");
  u_sprite_fog_ = glGetUniformLocation(sprite_program_, "u_fog");
  u_sprite_fog_color_ = glGetUniformLocation(sprite_program_, "u_fog_color");
  u_fxaa_tex_ = glGetUniformLocation(fxaa_program_, "u_tex");
  u_fxaa_last_ = glGetUniformLocation(fxaa_program_, "u_last");

  // The shape's number is its index in meshes_, and draw_run looks it up through BatchKey::shape.
  // A new PrimitiveShape needs this bound and the array to grow with it.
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
    // The vertex array records this index buffer binding. It does not record GL_ARRAY_BUFFER,
    // which glVertexAttribPointer captures for one attribute at a time.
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
    // Instance attributes: pointed at their run's first instance when drawn.
    for (unsigned a = 3; a <= 10; ++a) {
      // The mat4 takes locations 3 to 6, one per column, the mat3 7 to 9 and the colour 10.
      // Divisor 1 advances them per instance, not per vertex.
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    m.count = static_cast<int>(data.indices.size());
  }
  for (Batch* b : {&scene_batch_, &shadow_batch_}) {
    glGenBuffers(1, &b->vbo);
    b->instances.reserve(1024);
    b->runs.reserve(64);
  }
  keyed_.reserve(1024);
  // The core profile needs a vertex array bound even when the shader reads no attributes, as for
  // the sky and FXAA triangles.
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

  using SpriteVertex = ParticleSystem::Vertex;
  glGenVertexArrays(1, &sprite_vao_);
  glBindVertexArray(sprite_vao_);
  glGenBuffers(1, &sprite_vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, sprite_vbo_);
  // Fixed storage of six vertices per particle. draw_sprite_batch fills it from the start and
  // never grows it, so no single list may exceed kMaxParticles sprites.
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(sizeof(SpriteVertex) * ParticleSystem::kMaxParticles * 6),
               nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        attribute_offset(offsetof(SpriteVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        attribute_offset(offsetof(SpriteVertex, r)));
  glBindVertexArray(0);

  // Lets untextured rects use the UI shader unchanged. The nearest filter is required: the default
  // minifying filter expects mipmaps, and without them the texture is incomplete.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_texture_);
  glBindTexture(GL_TEXTURE_2D, white_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  const std::vector<uint8_t> atlas = sprite_atlas();
  glGenTextures(1, &sprite_texture_);
  glBindTexture(GL_TEXTURE_2D, sprite_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSpriteCell * ParticleSystem::kCells, kSpriteCell, 0,
               GL_RGBA, GL_UNSIGNED_BYTE, atlas.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenTextures(1, &shadow_texture_);
  glBindTexture(GL_TEXTURE_2D, shadow_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes the lookup return the outcome of a test, 1 where the point is no farther from the sun
  // than the stored caster. With linear filtering the outcomes of four texels blend, which
  // sun_visible counts on.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool shadow_ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!shadow_ok) {
    log_engine("render", "the shadow map's framebuffer is incomplete; no shadows");
    // draw_shadow_map takes a zero shadow_fbo_ as the sign to keep shadows off.
    glDeleteFramebuffers(1, &shadow_fbo_);
    shadow_fbo_ = 0;
  }

  smoothing_ = smoothing_wanted();
  if (smoothing_ == Smoothing::Msaa) {
    GLint max_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    // A driver that offers fewer than two samples gets FXAA, and samples_ then goes back to 0.
    samples_ = std::min(4, static_cast<int>(max_samples));
    if (samples_ < 2) smoothing_ = Smoothing::Fxaa;
  }
  if (smoothing_ != Smoothing::Msaa) samples_ = 0;

  ui_vertices_.reserve(6 * 1024);
  renderers_.reserve(512);
  opaque_.reserve(512);
  transparent_.reserve(128);
  emitters_.reserve(64);
  parts_scratch_.reserve(16);
  poses_.reserve(64);
  text_.init();
  ready_ = true;
  return true;
}

// Sets up fbo_, which receives the finished frame, and, unless smoothing is off, scene_fbo_, where
// the scene is drawn first. GL names are made once; a new size only replaces their storage.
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
  if (smoothing_ != Smoothing::None) {
    if (!scene_fbo_) {
      glGenFramebuffers(1, &scene_fbo_);
      glGenRenderbuffers(1, &scene_depth_rb_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, scene_depth_rb_);
    if (smoothing_ == Smoothing::Msaa) {
      if (!scene_color_rb_) glGenRenderbuffers(1, &scene_color_rb_);
      glBindRenderbuffer(GL_RENDERBUFFER, scene_color_rb_);
      // Colour and depth must have equal sample counts or the framebuffer is incomplete. FXAA
      // reads neighbouring pixels instead, so the other branch draws into a texture.
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
      glBindRenderbuffer(GL_RENDERBUFFER, scene_depth_rb_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width,
                                       height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                scene_color_rb_);
    } else {
      if (!scene_texture_) glGenTextures(1, &scene_texture_);
      glBindTexture(GL_TEXTURE_2D, scene_texture_);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_texture_,
                             0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              scene_depth_rb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      log_engine("render", "the smoothed scene framebuffer is incomplete; edges are not smoothed");
      // Lasts from here on: draw reads smoothing_ after this call and sends the scene straight to
      // fbo_, in this frame as in later ones.
      smoothing_ = Smoothing::None;
    }
  }
  target_w_ = width;
  target_h_ = height;
}

// Leaves the frame both in fbo_, for read_pixels, and in the window's framebuffer. An empty size
// is skipped without counting a frame.
void Renderer::draw(World& world, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0) return;
  ++frame_;
  stats_ = {};
  ensure_target(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, smoothing_ == Smoothing::None ? fbo_ : scene_fbo_);
  glViewport(0, 0, width, height);
  // glClear obeys the depth mask; with writes off, the last frame's depth would remain.
  glDepthMask(GL_TRUE);
  glClearColor(0.1f, 0.1f, 0.12f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw_scene(world, width, height);
  smooth_and_resolve(width, height);
  draw_ui(world, width, height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  text_.end_frame();
  // Textures go when the cache holds over 256 and they have been unused for more than 600 frames.
  // Whatever this frame used has last_used equal to frame_ and stays.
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

// The scene, smoothed, into fbo_, where the UI is drawn sharp on top.
void Renderer::smooth_and_resolve(int width, int height) {
  if (smoothing_ == Smoothing::Msaa) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else if (smoothing_ == Smoothing::Fxaa) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Here the scene's depth went to scene_fbo_ and that of fbo_ was not cleared, so a depth test
    // would compare with leftovers.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(fxaa_program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_texture_);
    glUniform1i(u_fxaa_tex_, 0);
    glUniform2i(u_fxaa_last_, width - 1, height - 1);
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.draw_calls;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

// Must follow the opaque parts and precede the faded ones: it fills pixels whose depth is still
// the cleared 1.0 and writes no depth. Expects culling off. top and horizon are display colours,
// while sun is linear already.
void Renderer::draw_sky(const Mat4& inverse_vp, const Color& top, const Color& horizon,
                        const Vec3& sun_dir, const Color& sun, bool has_sun) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glUseProgram(sky_program_);
  set_rgb(u_sky_top_, to_linear(top));
  set_rgb(u_sky_horizon_, to_linear(horizon));
  glUniformMatrix4fv(u_sky_inv_vp_, 1, GL_FALSE, inverse_vp.m);
  glUniform2f(u_sky_viewport_, static_cast<float>(target_w_), static_cast<float>(target_h_));
  // sun_dir is the way the light travels; the shader wants the way towards the sun.
  glUniform3f(u_sky_sun_dir_, -sun_dir.x, -sun_dir.y, -sun_dir.z);
  const Color s = has_sun ? sun : Color{0, 0, 0, 1};
  glUniform3f(u_sky_sun_, s.r, s.g, s.b);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draw_calls;
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

// Finds the nearest object, from this one upwards, with a live pose source, and computes its bone
// matrices once per frame; poses_ keeps them until draw_scene clears it. Null when there is no
// source. The pointer can go stale when a later call adds to poses_, so use it before calling
// again.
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

// Without a bone or pose source this is the object's matrix times the part's own. Otherwise the
// product, read right to left, places the part in its object, carries it into the space of the
// source's object (rel), moves it with the bone about the pivot (b), and takes it to the world.
Mat4 Renderer::model_matrix(const PrimitiveRenderer& r) {
  const Transform& t = r.game_object().transform();
  Mat4 part = r.part_matrix();
  if (auto bone = r.bone_kind()) {
    if (const PoseEntry* pe = pose_for(r.game_object())) {
      Mat4 ps_world = pe->object->transform().local_to_world();
      bool same = pe->object == &r.game_object();
      Mat4 rel = same ? Mat4::identity() : ps_world.inverse() * t.local_to_world();
      // A custom pivot and the offset are given in the space of the part's object, so rel must
      // move them; rig_joint is used as it comes, in the source's space.
      Vec3 pivot = r.custom_pivot        ? rel.transform_point(r.pivot)
                   : is_body_bone(*bone) ? rig_joint(*bone)
                                         : rel.transform_point(r.offset);
      Mat4 b = bone_matrix_about(pe->source->pose(), pe->matrices, *bone, pivot);
      return ps_world * b * rel * part;
    }
  }
  return t.local_to_world() * part;
}

namespace {
// Closed shapes show only their outside, unless the eye is inside one; a mirrored part winds
// the other way.
Renderer::Faces faces_of(const Mat4& m, PrimitiveShape shape, bool eye_inside) {
  if (shape == PrimitiveShape::Quad || eye_inside) return Renderer::Faces::Both;
  // Determinant of the upper 3x3. A scale of (-1, 1, 1) gives -1: the triangles turn over, and
  // culling the usual side would show the part inside out.
  const float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                    m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                    m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
  return det >= 0 ? Renderer::Faces::Culled : Renderer::Faces::CulledMirrored;
}
}  // namespace

// Holds what must be equal for parts to share a draw call. The eye counts as inside when within
// the bounding sphere; where that is wrong, the cost is merely drawing both sides. May upload the
// part's picture.
Renderer::BatchKey Renderer::batch_key(const DrawItem& item, const Vec3& eye) {
  const PrimitiveRenderer& r = *item.renderer;
  BatchKey key;
  key.shape = static_cast<uint8_t>(r.shape_kind());
  key.texture = r.texture ? picture_texture(*r.texture) : 0;
  key.faces = faces_of(item.model, r.shape_kind(),
                       (item.center - eye).sqr_length() <= item.radius * item.radius);
  return key;
}

// Joins the last run if the key matches and starts a new one otherwise, so call order is draw
// order and unsorted input costs draw calls. The shadow pass gives color = false, as its shader
// reads just the model matrix, and saves an inverse per part.
void Renderer::add_instance(Batch& batch, const BatchKey& key, const DrawItem& item, bool color) {
  if (batch.runs.empty() || !(batch.runs.back().key == key))
    batch.runs.push_back({key, static_cast<int>(batch.instances.size()), 0});
  ++batch.runs.back().count;
  Instance& in = batch.instances.emplace_back();
  std::memcpy(in.model, item.model.m, sizeof in.model);
  if (color) {
    const Mat4 inv = item.model.inverse();
    for (int c = 0; c < 3; ++c)
      for (int row = 0; row < 3; ++row) in.normal[c * 3 + row] = inv.at(c, row);
    const Color col = item.renderer->final_color();
    in.color[0] = col.r, in.color[1] = col.g, in.color[2] = col.b, in.color[3] = col.a;
  }
}

// Must run after the last add_instance and before draw_run. Storage never shrinks, and it is sized
// by the vector's capacity so that it seldom has to be replaced.
void Renderer::upload(Batch& batch) {
  if (batch.instances.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
  if (batch.instances.size() > batch.capacity) {
    batch.capacity = std::max<size_t>(batch.instances.capacity(), 1024);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.capacity * sizeof(Instance)),
                 nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0,
                  static_cast<GLsizeiptr>(batch.instances.size() * sizeof(Instance)),
                  batch.instances.data());
}

// GL 3.3 has no base instance for a draw, so the instance attributes are pointed afresh at the
// run's first element: first = 10 starts at 10 * sizeof(Instance). With lit true, the lit program
// must be current. An empty run is normal: draw_scene adds one to part opaque from faded.
void Renderer::draw_run(const Batch& batch, const Batch::Run& run, bool lit) {
  if (run.count == 0) return;
  const Mesh& m = meshes_[run.key.shape];
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
  const size_t base = static_cast<size_t>(run.first) * sizeof(Instance);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
  for (unsigned c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          attribute_offset(base + offsetof(Instance, model) + c * 16));
  for (unsigned c = 0; c < 3; ++c)
    glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          attribute_offset(base + offsetof(Instance, normal) + c * 12));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                        attribute_offset(base + offsetof(Instance, color)));
  if (run.key.faces == Faces::Both) {
    glDisable(GL_CULL_FACE);
  } else {
    // Outer faces wind clockwise on screen in this left-handed world.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(run.key.faces == Faces::Culled ? GL_CW : GL_CCW);
  }
  if (lit) {
    if (run.key.texture) glBindTexture(GL_TEXTURE_2D, run.key.texture);
    glUniform1i(u_use_tex_, run.key.texture ? 1 : 0);
  }
  glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, run.count);
  ++stats_.draw_calls;
  if (lit) stats_.objects += run.count;
}

// Depth from the sun over a square of ground ahead of the eye. The square keeps its size and
// moves in whole texels, so shadow edges stand still as the view turns.
void Renderer::draw_shadow_map(const Vec3& sun_dir, const Vec3& eye, const Vec3& forward) {
  // Needs opaque_ and keyed_ already filled and sorted.
  if (!shadow_fbo_) {
    shadow_on_ = false;
    return;
  }
  Vec3 flat{forward.x, 0, forward.z};
  // Looking straight up or down leaves no level direction to normalise, so a fixed one takes its
  // place. The same holds for x when the sun is vertical.
  flat = flat.sqr_length() > 1e-6f ? flat.normalized() : Vec3{0, 0, 1};
  const Vec3 center = eye + flat * kShadowAhead;
  const Vec3 z = sun_dir;
  Vec3 x = cross(Vec3{0, 1, 0}, z);
  x = x.sqr_length() > 1e-6f ? x.normalized() : Vec3{1, 0, 0};
  const Vec3 y = cross(z, x);
  const float texel = 2 * kShadowHalfSize / kShadowSize;
  // Snaps to the texel grid: at 0.078125 m per texel, 1.0 is 12.8 texels and becomes 12, or
  // 0.9375. Depth is not snapped, since a shift along the sun moves no shadow edge.
  const float cx = std::floor(dot(center, x) / texel) * texel;
  const float cy = std::floor(dot(center, y) / texel) * texel;
  const float cz = dot(center, z);
  Mat4 view;
  for (int c = 0; c < 3; ++c) {
    view.at(0, c) = x[c];
    view.at(1, c) = y[c];
    view.at(2, c) = z[c];
  }
  view.at(0, 3) = -cx;
  view.at(1, 3) = -cy;
  view.at(2, 3) = -cz;
  // Depth grows the way the light travels. The range reaches 210 m from the centre towards the
  // sun, to catch tall casters, and 90 m beyond it.
  const Mat4 proj = Mat4::orthographic(-kShadowHalfSize, kShadowHalfSize, -kShadowHalfSize,
                                       kShadowHalfSize, -kShadowDepth * 0.7f, kShadowDepth * 0.3f);
  const Mat4 vp = proj * view;
  // Every other frame, unless the square moved: shadows at half the frame rate still follow a
  // walking soldier, and the map's draw calls are half the frame's.
  const bool moved = std::memcmp(vp.m, shadow_vp_.m, sizeof vp.m) != 0;
  shadow_on_ = true;
  // A skipped frame reuses the last map, and shadow_vp_ still holds the matrix it was drawn with,
  // so map and lookups agree.
  if (!moved && (frame_ & 1) != 0) return;
  shadow_vp_ = vp;
  const Frustum box(shadow_vp_);

  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the sun, more on slopes, so that rounding does not make a
  // surface shade itself.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depth_program_);
  glUniformMatrix4fv(u_depth_vp_, 1, GL_FALSE, shadow_vp_.m);
  // The scene's order (by shape), so the casters go in a few calls.
  shadow_batch_.clear();
  // keyed_ is not culled against the camera, so a part behind the eye can still throw its shadow
  // into view.
  for (const Keyed& k : keyed_) {
    const DrawItem& item = opaque_[k.index];
    // Parts smaller than a few texels cast nothing that shows.
    if (item.radius < kShadowMinRadius || !box.sees(item.center, item.radius)) continue;
    // Dropping the texture lets parts that differ only in picture merge into one run. Whether the
    // eye is inside does not matter to the sun.
    const BatchKey key{k.key.shape, faces_of(item.model, item.renderer->shape_kind(), false), 0};
    add_instance(shadow_batch_, key, item, false);
  }
  upload(shadow_batch_);
  for (const Batch::Run& run : shadow_batch_.runs) draw_run(shadow_batch_, run, false);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, smoothing_ == Smoothing::None ? fbo_ : scene_fbo_);
  glViewport(0, 0, target_w_, target_h_);
}

void Renderer::draw_sprite_batch(const std::vector<ParticleSystem::Vertex>& vertices) {
  if (vertices.empty()) return;
  glBufferSubData(GL_ARRAY_BUFFER, 0,
                  static_cast<GLsizeiptr>(vertices.size() * sizeof(ParticleSystem::Vertex)),
                  vertices.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++stats_.draw_calls;
  stats_.particles += static_cast<int>(vertices.size() / 6);
}

void Renderer::draw_particles(World& world, const Mat4& vp, const Vec3& eye, const Color& light,
                              const Color& fog_color, const Vec3& fog) {
  (void)world;
  particles_.build(eye, light);
  if (particles_.decal_vertices().empty() && particles_.soft_vertices().empty() &&
      particles_.glow_vertices().empty())
    return;
  glUseProgram(sprite_program_);
  glUniformMatrix4fv(u_sprite_vp_, 1, GL_FALSE, vp.m);
  glUniform3f(u_sprite_camera_, eye.x, eye.y, eye.z);
  glUniform3f(u_sprite_fog_, fog.x, fog.y, fog.z);
  glUniform3f(u_sprite_fog_color_, fog_color.r, fog_color.g, fog_color.b);
  glUniform1i(u_sprite_tex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sprite_texture_);
  glBindVertexArray(sprite_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, sprite_vbo_);
  glEnable(GL_DEPTH_TEST);
  // Sprites are tested against the scene but write no depth, or the clear corners of one quad
  // would cut holes in those behind it.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The negative offset pulls decals towards the eye, so they do not flicker against the surface
  // they lie on.
  glPolygonOffset(-1.0f, -2.0f);
  draw_sprite_batch(particles_.decal_vertices());
  glDisable(GL_POLYGON_OFFSET_FILL);
  draw_sprite_batch(particles_.soft_vertices());
  // Glows add light instead of covering, so their order among themselves does not matter.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  draw_sprite_batch(particles_.glow_vertices());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// The order follows from what each step needs: emitters may hide parts, the shadow map uses the
// sorted parts, the sky fills what opaque parts leave, and faded parts and particles blend over
// both. Without a camera the cleared background stays, and draw still adds the UI.
void Renderer::draw_scene(World& world, int width, int height) {
  Camera* cam = Camera::rendering(world);
  if (!cam) return;

  float aspect = static_cast<float>(width) / static_cast<float>(height);
  Mat4 vp = cam->projection_matrix(aspect) * cam->view_matrix();
  Vec3 eye = cam->transform().position();

  struct Look {
    Color ambient{0.42f, 0.44f, 0.48f, 1};  // as RenderSettings' defaults
    bool fog = false;
    Color fog_color;
    float fog_start = 0, fog_end = 1;
    Color sky = Color::white(), ground = Color::white();
  } look;
  if (const RenderSettings* s = world.find_object_of_type<RenderSettings>(); s && s->enabled())
    look = {s->ambient_light,    s->fog,       s->fog_color,   s->fog_start_distance,
            s->fog_end_distance, s->sky_light, s->ground_light};

  lights_.clear();
  world.find_objects_of_type<Light>(lights_);
  std::erase_if(lights_, [](Light* l) { return !l->enabled(); });
  // Strongest first: the shader takes two lights, and the first acts as the sun, with shadows and
  // a disc in the sky.
  std::sort(lights_.begin(), lights_.end(),
            [](Light* a, Light* b) { return a->intensity > b->intensity; });
  float dirs[6] = {0.3f, -0.8f, 0.5f, 0, 0, 0}, cols[6] = {0.6f, 0.6f, 0.55f, 0, 0, 0};
  int light_count = 1;  // a soft key light when the scene has none
  if (!lights_.empty()) {
    light_count = std::min<int>(2, static_cast<int>(lights_.size()));
    for (int i = 0; i < light_count; ++i) {
      Vec3 d = lights_[i]->transform().forward();
      Color c = to_linear(lights_[i]->color);
      float k = lights_[i]->intensity * kSunGain;
      dirs[i * 3] = d.x, dirs[i * 3 + 1] = d.y, dirs[i * 3 + 2] = d.z;
      cols[i * 3] = c.r * k, cols[i * 3 + 1] = c.g * k, cols[i * 3 + 2] = c.b * k;
    }
  } else {
    Vec3 d = Vec3{dirs[0], dirs[1], dirs[2]}.normalized();
    dirs[0] = d.x, dirs[1] = d.y, dirs[2] = d.z;
    // 0.6 becomes 0.36 * 1.6 = 0.576; the unused second light stays zero.
    for (float& c : cols) c = to_linear(c) * kSunGain;
  }
  const Vec3 sun_dir{dirs[0], dirs[1], dirs[2]};
  const Color sun{cols[0], cols[1], cols[2], 1};
  // The fallback light shades the parts but gets neither a disc nor a shadow map.
  const bool has_sun = !lights_.empty();

  // Ambient from above is brighter than from below; an upright wall gets the mean.
  const Color amb = to_linear(look.ambient);
  const Color sky_tint = to_linear(look.sky), ground_tint = to_linear(look.ground);
  auto scaled = [](const Color& a, const Color& t, float k) {
    return Color{a.r * t.r * k, a.g * t.g * k, a.b * t.b * k, 1};
  };
  const Color sky_amb = scaled(amb, sky_tint, 1 + kHemisphere);
  const Color ground_amb = scaled(amb, ground_tint, 1 - kHemisphere);

  // Effects first: an emitter may hide the parts it stands in for.
  emitters_.clear();
  world.find_objects_of_type<ParticleEmitter>(emitters_);
  const float dt = world.time().delta();
  for (ParticleEmitter* e : emitters_) {
    const ParticleEmitter::Replaces replaces = e->replaces_kind();
    // Done once per emitter, as parts_hidden remembers. It must come before the parts are gathered
    // below, where those with drawn unset are skipped.
    if (!e->seen.parts_hidden && (replaces == ParticleEmitter::Replaces::Parts ||
                                  replaces == ParticleEmitter::Replaces::SeeThroughParts)) {
      parts_scratch_.clear();
      e->game_object().get_components<PrimitiveRenderer>(parts_scratch_);
      for (PrimitiveRenderer* r : parts_scratch_)
        if (replaces == ParticleEmitter::Replaces::Parts || r->color.a < 0.999f) r->drawn = false;
      e->seen.parts_hidden = true;
    }
    particles_.emit(*e, eye, dt);
  }
  particles_.step(dt);

  renderers_.clear();
  opaque_.clear();
  transparent_.clear();
  // Poses may change between frames, so the matrices cached by pose_for must go before
  // model_matrix runs.
  poses_.clear();
  world.find_objects_of_type<PrimitiveRenderer>(renderers_);
  for (PrimitiveRenderer* r : renderers_) {
    if (!r->enabled() || !r->drawn) continue;
    const float alpha = r->final_color().a;
    if (alpha <= 0.001f) continue;
    DrawItem item{r, model_matrix(*r), {}, 0};
    item.center = item.model.transform_point({0, 0, 0});
    // Sums the squared lengths of the model's axes: a part scaled by 1, 2 and 3 gives 1 + 4 + 9 =
    // 14 and a radius of about 3.74, however it is turned.
    float sq = 0;
    for (int c = 0; c < 3; ++c)
      sq += item.model.at(0, c) * item.model.at(0, c) + item.model.at(1, c) * item.model.at(1, c) +
            item.model.at(2, c) * item.model.at(2, c);
    item.radius = std::sqrt(sq);  // covers a unit shape reaching 1 along each axis
    (alpha < 0.999f ? transparent_ : opaque_).push_back(item);
  }

  // Like parts side by side, near to far within a kind: the depth test then spares the pixels
  // of what stands behind (the ground, the hangar walls).
  keyed_.clear();
  for (size_t i = 0; i < opaque_.size(); ++i) {
    const DrawItem& item = opaque_[i];
    // The last value is the distance to the near side of the bounding sphere, negative when the
    // eye is inside it.
    keyed_.push_back({batch_key(item, eye), static_cast<uint32_t>(i),
                      (item.center - eye).length() - item.radius});
  }
  // The fields of the key come first, so equal keys lie side by side and add_instance can join
  // them. The index settles ties, so equal parts keep a definite order.
  std::sort(keyed_.begin(), keyed_.end(), [](const Keyed& a, const Keyed& b) {
    if (a.key.shape != b.key.shape) return a.key.shape < b.key.shape;
    if (a.key.faces != b.key.faces) return a.key.faces < b.key.faces;
    if (a.key.texture != b.key.texture) return a.key.texture < b.key.texture;
    if (a.near != b.near) return a.near < b.near;
    return a.index < b.index;
  });

  if (has_sun)
    draw_shadow_map(sun_dir, eye, cam->transform().forward());
  else
    shadow_on_ = false;

  glUseProgram(lit_program_);
  glUniform3fv(u_light_dir_, 2, dirs);
  glUniform3fv(u_light_color_, 2, cols);
  glUniform1i(u_light_count_, light_count);
  set_rgb(u_sky_ambient_, sky_amb);
  set_rgb(u_ground_ambient_, ground_amb);
  glUniform3f(u_camera_, eye.x, eye.y, eye.z);
  glUniform3f(u_fog_, look.fog_start, look.fog_end, look.fog ? 1.0f : 0.0f);
  set_rgb(u_fog_color_, look.fog_color);
  glUniform1i(u_tex_, 0);
  // Set even with shadows off: samplers of different types may not share a unit in a draw, and
  // both start out at unit 0.
  glUniform1i(u_shadow_, 1);
  glUniform1i(u_shadow_on_, shadow_on_ ? 1 : 0);
  glUniformMatrix4fv(u_shadow_vp_, 1, GL_FALSE, shadow_vp_.m);
  glUniform1f(u_shadow_texel_, 2 * kShadowHalfSize / kShadowSize);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_texture_);
  // draw_run and picture_texture bind without choosing a unit, so unit 0 must be active again.
  glActiveTexture(GL_TEXTURE0);

  glUniformMatrix4fv(u_vp_, 1, GL_FALSE, vp.m);

  // Opaque parts in view, then faded ones far to near, from one upload.
  const Frustum view(vp);
  scene_batch_.clear();
  for (const Keyed& k : keyed_) {
    const DrawItem& item = opaque_[k.index];
    if (view.sees(item.center, item.radius))
      add_instance(scene_batch_, k.key, item, true);
    else
      ++stats_.culled;
  }
  const size_t opaque_runs = scene_batch_.runs.size();
  if (!transparent_.empty()) {
    // Far to near, so overlapping fades blend in order.
    std::sort(transparent_.begin(), transparent_.end(), [&](const DrawItem& a, const DrawItem& b) {
      return (a.center - eye).sqr_length() > (b.center - eye).sqr_length();
    });
    // A run never reaches back across the opaque ones.
    scene_batch_.runs.push_back({{}, static_cast<int>(scene_batch_.instances.size()), 0});
    // Not sorted by key: the blending order outranks batching, so faded parts share a run only
    // where neighbours happen to match.
    for (const DrawItem& item : transparent_) {
      if (view.sees(item.center, item.radius))
        add_instance(scene_batch_, batch_key(item, eye), item, true);
      else
        ++stats_.culled;
    }
  }
  upload(scene_batch_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (size_t i = 0; i < opaque_runs; ++i) draw_run(scene_batch_, scene_batch_.runs[i], true);
  // The sky's triangle winds counterclockwise, so culling left on by the last run could discard
  // it.
  glDisable(GL_CULL_FACE);
  // The sky after the opaque parts, only where none stands: far fewer pixels to shade.
  draw_sky(vp.inverse(), cam->background_top, look.fog ? look.fog_color : cam->background_bottom,
           sun_dir, sun, has_sun);
  glUseProgram(lit_program_);
  if (scene_batch_.runs.size() > opaque_runs) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Opaque parts hide faded ones, but faded ones must not hide each other, so depth is tested
    // and not written.
    glDepthMask(GL_FALSE);
    for (size_t i = opaque_runs; i < scene_batch_.runs.size(); ++i)
      draw_run(scene_batch_, scene_batch_.runs[i], true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  // The smoothing pass and the UI draw triangles of either winding and count on culling being off.
  glDisable(GL_CULL_FACE);

  // Sprites take the light a face turned to the sky would, in display space.
  const Color lit_lin{sky_amb.r + sun.r * 0.6f, sky_amb.g + sun.g * 0.6f, sky_amb.b + sun.b * 0.6f,
                      1};
  // With default settings and no Light, red is 0.1764 * 1.25 + 0.576 * 0.6 = 0.566, and its root
  // is 0.75.
  const Color sprite_light{std::sqrt(std::min(lit_lin.r, 1.0f)),
                           std::sqrt(std::min(lit_lin.g, 1.0f)),
                           std::sqrt(std::min(lit_lin.b, 1.0f)), 1};
  const Vec3 fog{look.fog_start, look.fog_end, look.fog ? 1.0f : 0.0f};

  draw_particles(world, vp, eye, sprite_light, look.fog_color, fog);
  glBindVertexArray(0);
}

// Uploads a picture on first sight of its serial; later changes to the pixels show only under a
// new serial. An upload changes the active unit's binding, so callers must bind what they need
// afterwards.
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
  // Rects and texts with the same texture collect into one draw call. A change must flush first,
  // since the vertices gathered so far belong to the old texture and painting order has to hold.
  if (texture == ui_texture_) return;
  ui_flush();
  ui_texture_ = texture;
}

void Renderer::ui_flush() {
  // Relies on draw_ui for the program, vertex array and bound ui_vbo_. Replacing the storage
  // spares the driver a wait for earlier draws that still read it.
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

// sx and sy turn UI units into target pixels. A partial radial fill builds its own fan, a sliced
// picture becomes up to nine quads, and the rest is one quad.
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
        // Filling from the right: x from 100 to 300 with amount 0.25 gives x0 = 250 and u0 = 0.75,
        // so the picture is uncovered and not squeezed.
        x0 = x1 - (x1 - x0) * amount;
        u0 = 1 - amount;
      } else {
        x1 = x0 + (x1 - x0) * amount;
        u1 = amount;
      }
      break;
    case FillMethod::Vertical:
      if (r.fill_origin == 1) {
        // Filling from the top: y from 0 to 100 with amount 0.3 gives y0 = 70, and vb = 0.3 shows
        // the top 30 percent of the picture.
        y0 = y1 - (y1 - y0) * amount;
        vb = amount;
      } else {
        y1 = y0 + (y1 - y0) * amount;
        vt = 1 - amount;
      }
      break;
    case FillMethod::Radial360: {
      if (amount <= 0) return;
      // A full circle is the whole rect, so it goes on to the ordinary quad or slices.
      if (amount >= 1) break;
      const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
      // Angles run counterclockwise from the right, so origins 0 to 3 are bottom, right, top and
      // left.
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
        // Angle from the start along the sweep; 720 keeps the dividend positive. For a square
        // filled a quarter clockwise from the top, start and sweep are both 90: the top right
        // corner, at 45, gives 45 and is kept, while the others give 315, 225 and 135. That leaves
        // two triangles, 0 to 45 and 45 to 90.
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
        // Picks the edge the ray meets first. A ray parallel to a pair of edges never meets them,
        // so that distance is made huge instead of dividing by zero.
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
        px = cx + dx * t;
        py = cy + dy * t;
      };
      // Texture coordinates follow the place in the full rect, so the fan cuts its share out of
      // the stretched picture.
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
    // The slices are laid out on the full rect and cropped to the filled part, so borders keep
    // their size as the fill moves.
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

// alignment is row * 3 + column, rows from the top: 5 is row 1, column 2, the middle right. With a
// font but no texture from the cache, nothing is drawn.
void Renderer::ui_text(const DrawText& t, float sx, float sy) {
  if (t.utf8.empty() || t.color.a <= 0) return;
  const float rx = t.rect.x * sx, ry = t.rect.y * sy, rw = t.rect.width * sx,
              rh = t.rect.height * sy;
  const int px = static_cast<int>(std::lround(t.font_size * sy));
  const int row = std::clamp(t.alignment, 0, 8) / 3, col = std::clamp(t.alignment, 0, 8) % 3;
  auto place = [&](float w, float h, float& x, float& y) {
    x = col == 0 ? rx : col == 1 ? rx + (rw - w) / 2 : rx + rw - w;
    y = row == 0 ? ry + rh - h : row == 1 ? ry + (rh - h) / 2 : ry;
    // Whole pixels keep texels on screen pixels; centring an odd width could otherwise blur the
    // text.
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
  // UTF-8 continuation bytes start with the bits 10, so a two-byte letter counts once.
  for (unsigned char ch : t.utf8)
    if ((ch & 0xC0) != 0x80 && ch != ' ') ++chars;
  const float adv = px * 0.6f, w = adv * static_cast<float>(chars), h = px * 0.7f;
  float x, y;
  place(w, h, x, y);
  ui_bind(white_texture_);
  for (int i = 0; i < chars; ++i)
    ui_quad(x + adv * i + 1, y, x + adv * (i + 1) - 1, y + h, 0, 0, 1, 1, t.color);
}

// Expects fbo_ bound and culling off, and paints commands in list order, so later ones cover
// earlier ones.
void Renderer::draw_ui(World& world, int width, int height) {
  UiSystem* ui = world.find_system<UiSystem>();
  if (!ui) return;
  const DrawList& list = ui->build_draw_list();
  if (list.empty()) return;
  Vec2 screen = list.screen_size();
  // The list has its own screen size: 1920 wide on a target of 960 gives sx = 0.5.
  const float sx = screen.x > 0 ? width / screen.x : 1, sy = screen.y > 0 ? height / screen.y : 1;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Separate alpha factors keep an opaque target opaque: a source alpha of 0.5 gives 0.5 + 1 * 0.5
  // = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(ui_program_);
  glUniform2f(u_ui_screen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(u_ui_tex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(ui_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  // A texture remembered from the last frame may have been deleted since, so the comparison in
  // ui_bind starts from a known one.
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

// Gives the last drawn frame, UI included, as packed RGB with the top row first. Before the first
// draw it returns false and leaves the outputs untouched.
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
    // GL delivers the bottom row first: with height 3, output row 0 comes from row 2.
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
