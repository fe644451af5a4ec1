/*
 * Feeds world state into a running hash in which the order of calls counts. add_world_state()
 * writes the number of roots, then add_tree() walks down from each root, sharing one path buffer.
 * Every value ends up in the raw-byte add(), the one method here that changes the hash.
 */
#include "engine/runtime/world_digest.h"

#include <cmath>

namespace corvane {

void Digest::add(const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
}

void Digest::add_rounded(float v, float step) {
  if (!std::isfinite(v)) {
    // llround() gives no dependable result for NaN or infinity, so these get fixed codes at the
    // ends of the int64 range.
    add_int(std::isnan(v) ? INT64_MIN : (v > 0 ? INT64_MAX : INT64_MIN + 1));
    return;
  }
  // With a step of 0.001, 1.2346 becomes 1235.
  add_int(std::llround(static_cast<double>(v) / step));  // -0 and +0 both give 0
}

namespace {
void add_tree(Digest& d, const GameObject& o, std::string& path) {
  const size_t mark = path.size();
  if (!path.empty()) path += '/';
  path += o.name();
  d.add(path);
  d.add_int((o.active_self() ? 1 : 0) | (o.active_in_hierarchy() ? 2 : 0));
  const Transform& t = o.transform();
  const Vec3 p = t.position();
  for (float v : {p.x, p.y, p.z}) d.add_rounded(v, 1e-3f);
  Quat q = t.rotation();
  if (q.w < 0 || (q.w == 0 && q.z < 0)) q = Quat{-q.x, -q.y, -q.z, -q.w};  // q and -q turn alike
  for (float v : {q.x, q.y, q.z, q.w}) d.add_rounded(v, 1e-4f);
  const Vec3 s = t.local_scale();
  for (float v : {s.x, s.y, s.z}) d.add_rounded(v, 1e-3f);
  for (const GameObject* child : o.children())
    if (!child->destroyed()) add_tree(d, *child, path);
  // Cuts this object's name off again, so that the next sibling starts from the parent's path.
  path.resize(mark);
}
}  // namespace

void add_world_state(Digest& digest, const World& world) {
  std::vector<GameObject*> roots;
  world.roots(roots);
  std::string path;
  digest.add_int(static_cast<int64_t>(roots.size()));
  for (const GameObject* root : roots) add_tree(digest, *root, path);
}

}  // namespace corvane
