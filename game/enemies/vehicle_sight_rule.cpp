/*
 * Reports helicopter and humvee stopping places that a solid box hides from the player's starting
 * view. run_rule gathers the layout names from all scenes, and check_vehicle_sight builds each
 * layout, turns its box colliders into world triangles and tests the straight line from the eye to
 * every place. Both parts meet in the Solid list, which also keeps the path of each box so that
 * the error can name what is in the way.
 */
#include "game/enemies/vehicle_sight_rule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/runtime/game_object.h"
#include "engine/scenes/scene_loader.h"
#include "engine/scenes/validate.h"
#include "game/core/names.h"
#include "game/enemies/position_list.h"
#include "game/mission/level_layout.h"

namespace corvane::game {

namespace {

using nlohmann::json;

// One box in world space; each three indices into its own vertices make a triangle.
struct Solid {
  std::string path;
  std::vector<Vec3> vertices;
  std::vector<int32_t> indices;
};

void collect_solids(const GameObject& o, std::vector<Solid>& out) {
  // Returning before the children leaves out everything below an inactive object too.
  if (!o.active_self()) return;
  for (const auto& c : o.components()) {
    const auto* box = dynamic_cast<const BoxCollider*>(c.get());
    if (!box || box->is_trigger || !box->enabled()) continue;
    Solid s{o.path(), {}, {}};
    if (box->append_world_triangles(s.vertices, s.indices)) out.push_back(std::move(s));
  }
  for (const GameObject* child : o.children()) collect_solids(*child, out);
}

// Searches depth first, an object before its children, so the first match in tree order wins.
const GameObject* tagged(const GameObject& o, Name tag) {
  if (o.compare_tag(tag)) return &o;
  for (const GameObject* child : o.children())
    if (const GameObject* found = tagged(*child, tag)) return found;
  return nullptr;
}

// Unresolved entries are skipped, so positions in the result can differ from those in the list: if
// entry 1 is unresolved, entry 2 comes back as number 1.
std::vector<Vec3> places(const GameObject& root, Name tag) {
  std::vector<Vec3> out;
  if (const GameObject* holder = tagged(root, tag))
    if (const PositionList* list = holder->get_component<PositionList>())
      for (const TransformRef& r : list->positions)
        if (const Transform* t = r.get()) out.push_back(t->position());
  return out;
}

const LevelLayout* find_layout(const GameObject& o) {
  if (const auto* l = o.get_component<LevelLayout>()) return l;
  for (const GameObject* child : o.children())
    if (const LevelLayout* l = find_layout(*child)) return l;
  return nullptr;
}

// Answers the first solid in collection order that blocks the line, which need not be the nearest
// to the eye.
const Solid* hiding(const std::vector<Solid>& solids, const Vec3& eye, const Vec3& p) {
  for (const Solid& s : solids)
    for (size_t i = 0; i + 2 < s.indices.size(); i += 3)
      if (segment_crosses_triangle(eye, p, s.vertices[s.indices[i]], s.vertices[s.indices[i + 1]],
                                   s.vertices[s.indices[i + 2]]))
        return &s;
  return nullptr;
}

std::string point_text(const Vec3& p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                static_cast<double>(p.y), static_cast<double>(p.z));
  return buf;
}

void run_rule(Content& content, std::vector<ContentError>& errors) {
  const auto dir = content.root() / "scenes";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".json" && e.path().filename() != "index.json")
      files.push_back(e.path());
  std::sort(files.begin(), files.end());
  // A set, so a layout named by several levels or scenes is checked once, in name order.
  std::set<std::string> layouts;
  for (const auto& file : files) {
    JsonFile parsed = read_json_file(file, content.label(file));
    if (!parsed.ok()) continue;
    // Walks the whole document with its own stack, so a game_starter is found at any depth. The
    // pointers stay valid because parsed outlives the walk.
    std::vector<const json*> stack{&*parsed.json};
    while (!stack.empty()) {
      const json* j = stack.back();
      stack.pop_back();
      if (j->is_object()) {
        if (j->value("type", "") == "game_starter")
          if (auto f = j->find("env_array"); f != j->end() && f->is_array())
            for (const json& name : *f)
              if (name.is_string() && !name.get<std::string>().empty())
                layouts.insert(name.get<std::string>());
        for (const auto& item : j->items()) stack.push_back(&item.value());
      } else if (j->is_array()) {
        for (const json& item : *j) stack.push_back(&item);
      }
    }
  }
  for (const std::string& name : layouts)
    if (std::shared_ptr<const Template> t = content.get<Template>(name))
      check_vehicle_sight(content, *t, errors);
}

const bool registered = [] {
  add_content_rule("vehicle stopping places in the player's sight", &run_rule);
  return true;
}();

}  // namespace

// The Möller-Trumbore test: u and v place the crossing within the triangle, t along the segment.
// For the triangle (0,0,0), (1,0,0), (0,1,0) and a segment from (0.25,0.25,-1) to (0.25,0.25,1),
// det is -2, u and v are 0.25 and t is 0.5, a crossing.
bool segment_crosses_triangle(const Vec3& a, const Vec3& b, const Vec3& p0, const Vec3& p1,
                              const Vec3& p2) {
  constexpr float kEps = 1e-6f;
  const Vec3 d = b - a;
  const Vec3 e1 = p1 - p0, e2 = p2 - p0;
  const Vec3 h = cross(d, e2);
  const float det = dot(e1, h);
  // Near 0 the segment runs parallel to the triangle or the triangle has no area, and dividing by
  // det would be meaningless. The sign is ignored, so both faces block.
  if (std::fabs(det) < kEps) return false;
  const float inv = 1.0f / det;
  const Vec3 s = a - p0;
  const float u = inv * dot(s, h);
  if (u < 0.0f || u > 1.0f) return false;
  const Vec3 q = cross(s, e1);
  const float v = inv * dot(d, q);
  if (v < 0.0f || u + v > 1.0f) return false;
  const float t = inv * dot(e2, q);
  // Both ends are left out, so a surface that merely touches the eye or the place does not hide
  // it.
  return t > 1e-4f && t < 1.0f - 1e-4f;
}

void check_vehicle_sight(Content& content, const Template& layout,
                         std::vector<ContentError>& errors) {
  const std::string label = content.label(layout.file());
  // A layout that does not build is reported by the load checks; nothing to add here.
  inspect_template(content, layout, [&](const GameObject& root) {
    const LevelLayout* l = find_layout(root);
    const Transform* start = l ? l->player_start_pos.get() : nullptr;
    if (!start) return;  // no player: not a level layout
    const Vec3 eye = start->position() + Vec3{0, kEyeHeight, 0};
    std::vector<Solid> solids;
    collect_solids(root, solids);
    auto check = [&](const Vec3& p, const std::string& what) {
      if (const Solid* s = hiding(solids, eye, p))
        errors.push_back({label, "", 0, 0,
                          what + " " + point_text(p) + " is hidden from the player's eye " +
                              point_text(eye) + " by " + s->path});
    };
    const std::vector<Vec3> hovers = places(root, tags::heli_dest_pos);
    for (size_t i = 0; i < hovers.size(); ++i)
      check(hovers[i], "helicopter hover point " + std::to_string(i));
    const std::vector<Vec3> starts = places(root, tags::humvee_spawn_pos);
    const std::vector<Vec3> ends = places(root, tags::humvee_end_pos);
    const Vec3 up{0, kHumveeGunHeight, 0};
    // A humvee's stopping place depends on the start it came from, so besides the end point itself
    // each start adds a nearest and a farthest stop on the line back to it, all raised to gun
    // height.
    for (size_t i = 0; i < ends.size(); ++i) {
      const std::string what = "humvee stopping place by end point " + std::to_string(i);
      check(ends[i] + up, what);
      for (const Vec3& s : starts) {
        Vec3 back = s - ends[i];
        back.y = 0;
        const float len = back.length();
        // A start right above or below the end gives no direction, and the division by len further
        // down needs a length.
        if (len < 1e-3f) continue;
        // Scales the flat line back to the wanted distance: with len 10 and short_by 4 the factor
        // is 0.4, a point 4 from the end. A distance of len or more would reach the start or pass
        // it, so it is skipped.
        for (float short_by : {kHumveeStopNearest, kHumveeStopFarthest})
          if (short_by < len) check(ends[i] + back * (short_by / len) + up, what);
      }
    }
  });
}

}  // namespace corvane::game
