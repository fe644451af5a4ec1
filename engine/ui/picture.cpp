/*
 * Turns JSON recipes into RGBA pixels, in two passes over the same code. The first, when a picture
 * is made, only validates the recipe and gathers its size, density, border and edge flag; the
 * second paints, once, when a pixel is first asked for. In both, a Reader pulls typed fields from
 * each JSON object, and each layer becomes a signed distance and a colour function that Canvas2D
 * blends in list order. Readers of one run share an error string, so the first fault ends the run
 * and is what the caller gets.
 */
#include "engine/ui/picture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/runtime/asset_kinds.h"

namespace corvane {

namespace {

using nlohmann::json;

// Both constructors take their serial here. The counter is atomic, so pictures made on different
// threads still get different numbers, and it starts at 1, so 0 is not handed out.
std::atomic<uint64_t> g_next_serial{1};

// Premultiplied colour while painting.
struct Px {
  float r = 0, g = 0, b = 0, a = 0;
};

// Reads one JSON object, remembering the first fault with its path.
class Reader {
 public:
  // The error string is the shared state: ok() means it is still empty, so it must be empty when a
  // run starts. The node is held by reference and must outlive the Reader.
  Reader(const json& node, std::string path, std::string& error)
      : node_(node), path_(std::move(path)), error_(error) {}

  bool ok() const { return error_.empty(); }
  const std::string& path() const { return path_; }

  // Every key must be one of these.
  void only(std::initializer_list<std::string_view> keys) {
    if (!ok()) return;
    for (auto it = node_.begin(); it != node_.end(); ++it) {
      if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
        fail("/" + it.key(), "unknown field");
        return;
      }
    }
  }
  // Null means an absent optional field, a missing required one, or any earlier fault. Callers can
  // therefore read field after field and test ok() once before using the values.
  const json* get(std::string_view key, bool required) {
    if (!ok()) return nullptr;
    auto it = node_.find(key);
    if (it == node_.end()) {
      if (required) fail("", "missing \"" + std::string(key) + "\"");
      return nullptr;
    }
    return &*it;
  }
  // Leaving out the fallback makes the field required. After a fault the result is just a
  // placeholder, so it must not be used until ok() has been checked.
  float number(std::string_view key, std::optional<float> fallback = std::nullopt) {
    const json* v = get(key, !fallback);
    if (!v) return fallback.value_or(0.0f);
    if (!v->is_number()) {
      fail("/" + std::string(key), "expected a number");
      return 0;
    }
    const float f = v->get<float>();
    // A JSON number is held as a double, so a value such as 1e300 passes the type test yet does
    // not fit a float.
    if (!std::isfinite(f)) fail("/" + std::string(key), "expected a finite number");
    return f;
  }
  bool boolean(std::string_view key, bool fallback) {
    const json* v = get(key, false);
    if (!v) return fallback;
    if (!v->is_boolean()) {
      fail("/" + std::string(key), "expected true or false");
      return fallback;
    }
    return v->get<bool>();
  }
  Vec2 point(std::string_view key) { return point_at(get(key, true), "/" + std::string(key)); }
  Vec2 point_at(const json* v, const std::string& sub) {
    if (!v) return {};
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
      fail(sub, "expected [x, y]");
      return {};
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
  }
  Px color(std::string_view key) {
    const json* v = get(key, true);
    if (!v) return {};
    const std::string sub = "/" + std::string(key);
    float c[4] = {1, 1, 1, 1};
    if (v->is_string()) {
      const std::string& s = v->get_ref<const std::string&>();
      // The shape is checked in full first because std::stoi would throw on non-hex text and would
      // accept a sign or leading space.
      const bool shape_ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                            std::all_of(s.begin() + 1, s.end(), [](char ch) {
                              return std::isxdigit(static_cast<unsigned char>(ch));
                            });
      if (!shape_ok) {
        fail(sub, "expected \"#rrggbb\" or \"#rrggbbaa\"");
        return {};
      }
      // Reads two hex digits per channel. "#ff8000" has 7 characters, so i runs 0 to 2 and gives
      // 1, 0.502 and 0, while alpha keeps its default of 1.
      for (size_t i = 0; i * 2 + 1 < s.size(); ++i)
        c[i] = static_cast<float>(std::stoi(s.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
    } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
      for (size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_number()) {
          fail(sub + "/" + std::to_string(i), "expected a number");
          return {};
        }
        // Array channels are on a 0..1 scale and are clamped, so 255 reads as 1.
        c[i] = std::clamp((*v)[i].get<float>(), 0.0f, 1.0f);
      }
    } else {
      fail(sub, "expected [r, g, b], [r, g, b, a] or \"#rrggbb\"");
      return {};
    }
    // Premultiplies, as Px requires: [1, 0.5, 0, 0.5] becomes 0.5, 0.25, 0, 0.5.
    return {c[0] * c[3], c[1] * c[3], c[2] * c[3], c[3]};
  }
  std::vector<Vec2> points(std::string_view key, size_t at_least) {
    std::vector<Vec2> out;
    const json* v = get(key, true);
    if (!v) return out;
    const std::string sub = "/" + std::string(key);
    if (!v->is_array() || v->size() < at_least) {
      fail(sub, "expected a list of at least " + std::to_string(at_least) + " points");
      return out;
    }
    // Stops at the first bad point, whose index ends up in the error path, as in
    // "/layers/2/points/3".
    for (size_t i = 0; i < v->size() && ok(); ++i)
      out.push_back(point_at(&(*v)[i], sub + "/" + std::to_string(i)));
    return out;
  }
  void fail(const std::string& sub, const std::string& what) {
    // Later faults are dropped, since they are often consequences of the first. A layer fault
    // reads like "/layers/2/radius: must be greater than 0"; a fault on the root object itself has
    // no path and is the bare message.
    if (ok()) error_ = (path_ + sub).empty() ? what : path_ + sub + ": " + what;
  }

 private:
  const json& node_;
  std::string path_;
  std::string& error_;
};

float segment_distance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.sqr_length();
  // Projects p onto the line and clamps to the segment's ends. For p (5, 3) and a segment from (0,
  // 0) to (2, 0), t is 10 / 4, clamped to 1, so the distance is measured from (2, 0). A segment of
  // no length acts as a point instead of dividing by zero.
  const float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return distance(p, a + ab * t);
}

// Signed distance (negative inside) of a filled polygon, even-odd rule.
float polygon_distance(Vec2 p, const std::vector<Vec2>& pts) {
  float d = 1e30f;
  bool inside = false;
  // j trails i by one and starts at the last point, so the closing edge is included without
  // repeating the first point.
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    d = std::min(d, segment_distance(p, pts[j], pts[i]));
    // Counts the edges that a ray going right from p crosses; an odd count means inside. The first
    // test also ensures the two y values differ, so the division is never by zero, and its strict
    // comparison on one side makes a vertex shared by two edges count consistently.
    if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
        p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

// The raster buffer holds premultiplied colour with the bottom row first, and starts fully
// transparent. A canvas that does not paint allocates no pixels, so rgba() must not be called on
// it.
class Canvas2D {
 public:
  // Width and height in picture pixels; each is painted as density x density raster pixels.
  // A canvas that does not paint only checks the recipe.
  Canvas2D(int w, int h, int density, bool painting = true)
      : w_(w),
        h_(h),
        d_(density),
        painting_(painting),
        px_(painting ? static_cast<size_t>(w) * h * density * density : 0) {}
  int width() const { return w_; }
  int height() const { return h_; }
  // Works on a canvas that does not paint too, which is how the checking pass learns whether a
  // recipe has outlined shapes.
  void mark_edges() { edges_ = true; }
  bool edges() const { return edges_; }

  // Paints colour(p) with coverage from the signed distance sd(p), both at raster pixel
  // centres given in picture pixels; the anti-aliased edge is one raster pixel wide.
  template <class Dist, class Col>
  void paint(Dist sd, Col colour) {
    if (!painting_) return;
    const int rw = w_ * d_, rh = h_ * d_;
    const float inv = 1.0f / static_cast<float>(d_);
    for (int y = 0; y < rh; ++y)
      for (int x = 0; x < rw; ++x) {
        const Vec2 p{(x + 0.5f) * inv, (y + 0.5f) * inv};
        // Distances come in picture pixels, and multiplying by the density turns them into raster
        // pixels. At density 2, a centre 0.25 inside the edge gets coverage 1, one on the edge
        // 0.5, and one 0.25 outside 0.
        const float cover = std::clamp(0.5f - sd(p) * static_cast<float>(d_), 0.0f, 1.0f);
        if (cover <= 0) continue;
        const Px c = colour(p);
        Px& d = px_[static_cast<size_t>(y) * rw + x];
        // Source-over blending. As colours are premultiplied, one factor k fades all four channels
        // of what is already there: an opaque layer at half coverage keeps half of the old pixel.
        const float k = 1.0f - c.a * cover;
        d = {c.r * cover + d.r * k, c.g * cover + d.g * k, c.b * cover + d.b * k,
             c.a * cover + d.a * k};
      }
  }

  std::vector<uint8_t> rgba() const {
    const int rw = w_ * d_, rh = h_ * d_;
    std::vector<uint8_t> out(static_cast<size_t>(rw) * rh * 4);
    auto byte = [](float v) {
      return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < rh; ++y)
      for (int x = 0; x < rw; ++x) {
        const Px& p = px_[static_cast<size_t>(y) * rw + x];
        uint8_t* o = &out[(static_cast<size_t>(rh - 1 - y) * rw + x) * 4];  // rows top first
        // Divides the alpha back out, since the bytes hold straight colour. A fully transparent
        // pixel has no colour to recover and becomes all zero.
        const float inv = p.a > 0 ? 1.0f / p.a : 0.0f;
        o[0] = byte(p.r * inv);
        o[1] = byte(p.g * inv);
        o[2] = byte(p.b * inv);
        o[3] = byte(p.a);
      }
    return out;
  }

 private:
  int w_, h_, d_;
  bool painting_;
  bool edges_ = false;
  std::vector<Px> px_;
};

// Blends premultiplied values, so a fade to transparent keeps its hue: opaque red to clear at t
// 0.5 gives 0.5, 0, 0, 0.5, which rgba() writes as full red at half alpha. Clamping t holds the
// end colours beyond the ramp.
Px mix(const Px& a, const Px& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Filled (stroke 0) or outlined shape from its signed distance.
template <class Dist>
auto stroked(Dist sd, float stroke) {
  // An outline is centred on the shape's edge. A circle of radius 10 with stroke 4 covers radii 8
  // to 12: at radius 9 the result is |-1| - 2 = -1, inside, and at the centre |-10| - 2 = 8,
  // outside.
  return [sd, stroke](Vec2 p) { return stroke > 0 ? std::fabs(sd(p)) - stroke * 0.5f : sd(p); };
}

// Each branch follows the same order: name the allowed fields, read them all, check ranges, and
// paint only if nothing failed. The checks do not depend on whether the canvas paints, so a recipe
// that passes the first pass passes the second.
void paint_layer(Canvas2D& canvas, Reader& r, const std::string& type) {
  auto flat = [](Px c) { return [c](Vec2) { return c; }; };
  // Far enough inside to give full coverage at every pixel, so these layers get no soft rim at the
  // picture's border.
  auto everywhere = [](Vec2) { return -1e9f; };
  if (type == "solid") {
    r.only({"type", "color"});
    const Px c = r.color("color");
    if (r.ok()) canvas.paint(everywhere, flat(c));
  } else if (type == "linear_gradient") {
    r.only({"type", "from", "to", "angle"});
    const Px from = r.color("from"), to = r.color("to");
    const float angle = r.number("angle", 90.0f) * kDeg2Rad;
    if (!r.ok()) return;
    // The ramp runs between the picture's extreme corners along the direction.
    const Vec2 dir{std::cos(angle), std::sin(angle)};
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    // lo and hi are the smallest and largest projections of the four corners. On a 100 wide
    // picture, angle 180 gives lo -100 and hi 0, so "from" sits at the right side. Sides are at
    // least 1 and the direction has unit length, so hi - lo is never zero.
    const float lo = std::min({0.0f, dir.x * w, dir.y * h, dir.x * w + dir.y * h});
    const float hi = std::max({0.0f, dir.x * w, dir.y * h, dir.x * w + dir.y * h});
    canvas.paint(everywhere, [=](Vec2 p) { return mix(from, to, (dot(p, dir) - lo) / (hi - lo)); });
  } else if (type == "radial_gradient") {
    r.only({"type", "center", "radius", "inner", "outer"});
    const Vec2 c = r.point("center");
    const float radius = r.number("radius");
    const Px inner = r.color("inner"), outer = r.color("outer");
    // Must be ruled out before painting, since the radius is the divisor of the ramp. Beyond the
    // radius, mix() holds the outer colour.
    if (r.ok() && radius <= 0) r.fail("/radius", "must be greater than 0");
    if (r.ok())
      canvas.paint(everywhere, [=](Vec2 p) { return mix(inner, outer, distance(p, c) / radius); });
  } else if (type == "circle") {
    // Layers with an outline set this flag; solid and gradient layers, which cover everything, do
    // not.
    canvas.mark_edges();
    r.only({"type", "center", "radius", "color", "stroke"});
    const Vec2 c = r.point("center");
    const float radius = r.number("radius");
    const Px col = r.color("color");
    const float stroke = r.number("stroke", 0.0f);
    if (r.ok() && radius <= 0) r.fail("/radius", "must be greater than 0");
    if (r.ok() && stroke < 0) r.fail("/stroke", "must not be negative");
    if (r.ok())
      canvas.paint(stroked([=](Vec2 p) { return distance(p, c) - radius; }, stroke), flat(col));
  } else if (type == "rounded_rect") {
    canvas.mark_edges();
    r.only({"type", "rect", "radius", "color", "to", "stroke"});
    const json* rect = r.get("rect", true);
    float v[4] = {};
    if (rect &&
        (!rect->is_array() || rect->size() != 4 ||
         !std::all_of(rect->begin(), rect->end(), [](const json& e) { return e.is_number(); })))
      r.fail("/rect", "expected [x, y, width, height]");
    else if (rect)
      for (size_t i = 0; i < 4; ++i) v[i] = (*rect)[i].get<float>();
    const float radius = r.number("radius", 0.0f);
    const Px col = r.color("color");
    // An optional "to" colour shades the fill from the rect's bottom to its top.
    const Px top = r.get("to", false) ? r.color("to") : col;
    // Without "to", both shading colours are the same and the mix below gives a flat fill.
    const float stroke = r.number("stroke", 0.0f);
    if (r.ok() && (v[2] <= 0 || v[3] <= 0))
      r.fail("/rect", "width and height must be greater than 0");
    if (r.ok() && (radius < 0 || stroke < 0))
      r.fail(radius < 0 ? "/radius" : "/stroke", "must not be negative");
    if (!r.ok()) return;
    const Vec2 half{v[2] * 0.5f, v[3] * 0.5f};
    const Vec2 centre{v[0] + half.x, v[1] + half.y};
    // Limits the corner radius to half the shorter side: a 40 x 20 rect with radius 30 uses 10 and
    // becomes a pill.
    const float rr = std::min({radius, half.x, half.y});
    auto sd = [=](Vec2 p) {
      // Folds the plane into one quadrant and measures from the rect inset by rr, whose corners
      // are the centres of the rounding arcs.
      const Vec2 q{std::fabs(p.x - centre.x) - half.x + rr,
                   std::fabs(p.y - centre.y) - half.y + rr};
      const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
      // The first term is the distance outside the inset rect, the second the depth inside it, and
      // at most one is non-zero. For a 40 x 20 rect with rr 5, the centre has q (-15, -5) and
      // gives -5 - 5 = -10, the distance to the nearest side; the middle of the right side gives 5
      // - 5 = 0.
      return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - rr;
    };
    const float y0 = v[1], height = v[3];
    canvas.paint(stroked(sd, stroke), [=](Vec2 p) { return mix(col, top, (p.y - y0) / height); });
  } else if (type == "line") {
    canvas.mark_edges();
    r.only({"type", "from", "to", "width", "color"});
    const Vec2 a = r.point("from"), b = r.point("to");
    const float width = r.number("width");
    const Px col = r.color("color");
    if (r.ok() && width <= 0) r.fail("/width", "must be greater than 0");
    // Distance to a segment gives the line round ends that reach half the width past each
    // endpoint.
    if (r.ok())
      canvas.paint([=](Vec2 p) { return segment_distance(p, a, b) - width * 0.5f; }, flat(col));
  } else if (type == "polyline") {
    canvas.mark_edges();
    r.only({"type", "points", "width", "color", "closed"});
    std::vector<Vec2> pts = r.points("points", 2);
    const float width = r.number("width");
    const Px col = r.color("color");
    const bool closed = r.boolean("closed", false);
    if (r.ok() && width <= 0) r.fail("/width", "must be greater than 0");
    if (!r.ok()) return;
    // The paint loop joins neighbouring points only, so repeating the first one adds the closing
    // segment.
    if (closed) pts.push_back(pts.front());
    // All segments merge into one distance before blending, so a translucent polyline does not
    // darken where its segments overlap. Capturing the points by reference works because paint()
    // finishes before they go out of scope.
    canvas.paint(
        [&pts, width](Vec2 p) {
          float d = 1e30f;
          for (size_t i = 1; i < pts.size(); ++i)
            d = std::min(d, segment_distance(p, pts[i - 1], pts[i]));
          return d - width * 0.5f;
        },
        flat(col));
  } else if (type == "polygon") {
    canvas.mark_edges();
    r.only({"type", "points", "color"});
    const std::vector<Vec2> pts = r.points("points", 3);
    const Px col = r.color("color");
    if (r.ok()) canvas.paint([&pts](Vec2 p) { return polygon_distance(p, pts); }, flat(col));
  } else {
    // This fails in the checking pass as well, so an unknown type keeps the picture from being
    // made. A new layer type needs a branch here and an entry in the schema's list.
    r.fail("/type", "unknown layer type \"" + type +
                        "\" (solid, linear_gradient, radial_gradient, circle, rounded_rect, line, "
                        "polyline, polygon)");
  }
}

AssetLoadResult load_picture(const AssetSource& source) {
  AssetLoadResult result;
  if (!source.data) {
    result.error = "a picture must be a JSON recipe";
    return result;
  }
  // On failure the reason is already in result.error and the asset stays empty.
  auto picture = Picture::from_recipe(*source.data, result.error);
  if (picture) {
    picture->set_asset_name(std::string(source.name));
    result.asset = std::move(picture);
  }
  return result;
}

// The recipe format of picture.h, for editors.
json picture_schema() {
  const json number{{"type", "number"}};
  const json point{{"type", "array"}, {"items", number}, {"minItems", 2}, {"maxItems", 2}};
  const json colour{
      {"oneOf",
       json::array({json{{"type", "array"}, {"items", number}, {"minItems", 3}, {"maxItems", 4}},
                    json{{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}}})}};
  // One object describes all layer types together, so it is looser than the reader, which rejects
  // a field the given type does not use. "from" and "to" take either form because gradients read
  // them as colours and lines as points.
  const json layer{
      {"type", "object"},
      {"properties",
       {{"type",
         {{"enum", json::array({"solid", "linear_gradient", "radial_gradient", "circle",
                                "rounded_rect", "line", "polyline", "polygon"})}}},
        {"color", colour},
        {"from", {{"oneOf", json::array({colour, point})}}},
        {"to", {{"oneOf", json::array({colour, point})}}},
        {"inner", colour},
        {"outer", colour},
        {"angle", number},
        {"center", point},
        {"radius", number},
        {"stroke", number},
        {"width", number},
        {"rect", {{"type", "array"}, {"items", number}, {"minItems", 4}, {"maxItems", 4}}},
        {"points", {{"type", "array"}, {"items", point}}},
        {"closed", {{"type", "boolean"}}}}},
      {"required", json::array({"type"})},
      {"additionalProperties", false}};
  return json{
      {"type", "object"},
      {"description", "a picture recipe (content/pictures/*.json)"},
      {"properties",
       {{"size",
         {{"type", "array"},
          {"items", {{"type", "integer"}, {"minimum", 1}, {"maximum", Picture::kMaxSize}}},
          {"minItems", 2},
          {"maxItems", 2}}},
        {"density",
         {{"type", "integer"},
          {"minimum", 1},
          {"maximum", Picture::kMaxDensity},
          {"description", "raster pixels per picture pixel"}}},
        {"border",
         {{"type", "array"},
          {"items", {{"type", "number"}, {"minimum", 0}}},
          {"minItems", 4},
          {"maxItems", 4},
          {"description",
           "nine-slice insets in picture pixels: left, bottom, right, top; corners keep their "
           "size, edges stretch along one axis"}}},
        {"layers", {{"type", "array"}, {"items", layer}}}}},
      {"required", json::array({"size", "layers"})},
      {"additionalProperties", false}};
}

}  // namespace

CORVANE_REGISTER_ASSET_KIND(picture, "picture", "pictures", ".json", &load_picture, nullptr,
                            &picture_schema);

Picture::Picture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)), serial_(g_next_serial++) {
  // Forces four bytes per pixel whatever the caller passed: short data is padded with zeros, long
  // data is cut, and a negative side counts as 0. The indexing in pixel() relies on this size.
  pixels_.resize(static_cast<size_t>(std::max(width_, 0)) * std::max(height_, 0) * 4);
}

std::shared_ptr<const Picture> Picture::solid(int width, int height, Color color) {
  width = std::clamp(width, 1, kMaxSize);
  height = std::clamp(height, 1, kMaxSize);
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  const uint8_t c[4] = {static_cast<uint8_t>(std::lround(clamp01(color.r) * 255)),
                        static_cast<uint8_t>(std::lround(clamp01(color.g) * 255)),
                        static_cast<uint8_t>(std::lround(clamp01(color.b) * 255)),
                        static_cast<uint8_t>(std::lround(clamp01(color.a) * 255))};
  // The size is a multiple of four, so i % 4 walks through the channels. These bytes are straight
  // colour, with no premultiplying.
  for (size_t i = 0; i < px.size(); ++i) px[i] = c[i % 4];
  return std::make_shared<Picture>(width, height, std::move(px));
}

namespace {
// What a recipe says besides its layers.
struct RecipeShape {
  int width = 0, height = 0;  // picture pixels
  int density = 1;
  PictureBorder border;
  bool edges = false;
};

// Reads a recipe and, given a place for the pixels, paints it. False with error at the first fault.
bool run_recipe(const json& recipe, std::string& error, RecipeShape& shape,
                std::vector<uint8_t>* rgba) {
  // A message left by an earlier call would make every Reader refuse to read.
  error.clear();
  if (!recipe.is_object()) {
    error = "expected a recipe object with \"size\" and \"layers\"";
    return false;
  }
  Reader root(recipe, "", error);
  root.only({"size", "layers", "density", "border"});
  const json* size = root.get("size", true);
  int& w = shape.width;
  int& h = shape.height;
  w = 0, h = 0;
  if (size) {
    // A number written as 64.0 is not an integer to the JSON library and is refused.
    if (!size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() ||
        !(*size)[1].is_number_integer()) {
      root.fail("/size", "expected [width, height] in whole pixels");
    } else {
      w = (*size)[0].get<int>();
      h = (*size)[1].get<int>();
      if (w < 1 || h < 1 || w > Picture::kMaxSize || h > Picture::kMaxSize)
        root.fail("/size", "each side must be 1.." + std::to_string(Picture::kMaxSize));
    }
  }
  if (const json* density = root.get("density", false)) {
    if (!density->is_number_integer() || density->get<int>() < 1 ||
        density->get<int>() > Picture::kMaxDensity)
      root.fail("/density", "expected a whole number 1.." + std::to_string(Picture::kMaxDensity));
    else
      shape.density = density->get<int>();
    // The limit applies to the raster, not just to the stated size: 100 x 50 at density 2 needs
    // 200 x 100 to fit. The ok() test skips this when the size itself was bad.
    if (root.ok() &&
        (w * shape.density > Picture::kMaxSize || h * shape.density > Picture::kMaxSize))
      root.fail("/density", "size x density must stay within " + std::to_string(Picture::kMaxSize) +
                                " pixels a side");
  }
  if (const json* border = root.get("border", false)) {
    if (!border->is_array() || border->size() != 4 ||
        !std::all_of(border->begin(), border->end(),
                     [](const json& e) { return e.is_number() && e.get<float>() >= 0; })) {
      root.fail("/border", "expected [left, bottom, right, top], none negative");
    } else {
      shape.border = {(*border)[0].get<float>(), (*border)[1].get<float>(),
                      (*border)[2].get<float>(), (*border)[3].get<float>()};
      // Opposite insets may add up to exactly the side, such as 30 + 34 on a width of 64, which
      // leaves no middle band.
      if (root.ok() && (shape.border.left + shape.border.right > static_cast<float>(w) ||
                        shape.border.bottom + shape.border.top > static_cast<float>(h)))
        root.fail("/border", "insets larger than the picture");
    }
  }
  const json* layers = root.get("layers", true);
  if (layers && !layers->is_array()) root.fail("/layers", "expected a list of layers");
  // Everything on the root is settled before the canvas is made, because its buffer is sized from
  // these values and the layers pointer is used unchecked below.
  if (!root.ok()) return false;

  Canvas2D canvas(w, h, shape.density, rgba != nullptr);
  for (size_t i = 0; i < layers->size(); ++i) {
    const json& layer = (*layers)[i];
    const std::string path = "/layers/" + std::to_string(i);
    // Tested before a Reader is built, since a Reader looks fields up by key and needs an object.
    // The error is therefore written directly, in the same path format.
    if (!layer.is_object()) {
      error = path + ": expected a layer object";
      return false;
    }
    Reader r(layer, path, error);
    const json* type = r.get("type", true);
    if (type && !type->is_string()) r.fail("/type", "expected a string");
    if (!r.ok()) return false;
    // type cannot be null here: it was read as required, and a missing one has already returned.
    paint_layer(canvas, r, type->get<std::string>());
    if (!r.ok()) return false;
  }
  shape.edges = canvas.edges();
  if (rgba) *rgba = canvas.rgba();
  return true;
}
}  // namespace

// Leaves the pixels empty until paint_now() fills them from the recipe.
Picture::Picture(int width, int height, std::shared_ptr<const json> recipe)
    : width_(width), height_(height), recipe_(std::move(recipe)), serial_(g_next_serial++) {}

std::shared_ptr<Picture> Picture::from_recipe(const json& recipe, std::string& error) {
  RecipeShape shape;
  // The null pixel pointer selects the checking pass, so a faulty recipe is reported here and not
  // at the first paint.
  if (!run_recipe(recipe, error, shape, nullptr)) return nullptr;
  // Checked now, painted when first looked at: a run that draws nothing paints nothing.
  auto picture = std::shared_ptr<Picture>(new Picture(shape.width * shape.density,
                                                      shape.height * shape.density,
                                                      std::make_shared<const json>(recipe)));
  picture->density_ = shape.density;
  picture->border_ = shape.border;
  picture->has_edges_ = shape.edges;
  return picture;
}

void Picture::paint_now() const {
  // Threads that ask at the same time wait until one of them has painted, and later calls return
  // at once. Because the recipe is read and released only inside this block, dropping it needs no
  // further lock.
  std::call_once(painted_, [this] {
    // Pictures built from ready pixels have no recipe and keep what they were given.
    if (!recipe_) return;
    std::string error;
    RecipeShape shape;
    run_recipe(*recipe_, error, shape, &pixels_);  // checked when it was made
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    // The pixels replace the recipe for good, so its memory can go.
    recipe_.reset();
  });
}

Color Picture::pixel(int x, int y) const {
  // Tested before painting, so a lookup outside the picture gives clear without triggering the
  // paint.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  paint_now();
  // y counts from the bottom while rows are stored top first: in a picture 4 high, y 0 reads row
  // 3.
  const uint8_t* p = &pixels_[(static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace corvane
