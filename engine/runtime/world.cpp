/*
 * Carries objects and their components through creation, waking, enabling, queued starts and
 * destruction, and finds objects by path or tag. Destroying marks things and runs their hooks at
 * once, but the memory stays until end_frame compacts the lists, so pointers held further up the
 * call stack stay valid until then. Hooks may add, destroy or switch objects, so the loops that
 * wake and switch components go by index, hold handles and test the flags again after each hook.
 */
#include "engine/runtime/world.h"

#include <algorithm>

#include "engine/runtime/log.h"
#include "engine/runtime/registry.h"

namespace corvane {

namespace {
World* g_current = nullptr;
}

World::World() {
  g_current = this;
}

World::~World() {
  // Systems hear of the teardown first, while the objects are still there to be looked at.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->scene_cleared(*this);
  for (auto& o : objects_)
    if (o && !o->destroyed_ && !o->parent_) destroy(*o);
  objects_.clear();  // components may still reach systems while going
  // The cache holds bare pointers to systems, so it is emptied before the systems are freed.
  system_cache_.clear();
  ++systems_version_;
  systems_.clear();
  for (auto& slot : routines_)
    if (slot.handle) slot.handle.destroy();
  // Another world may have been made current since; that one stays.
  if (g_current == this) g_current = nullptr;
}

World* World::current() {
  return g_current;
}
void World::make_current() {
  g_current = this;
}

// ---- creation ----------------------------------------------------------------------------------

GameObject& World::new_object(std::string name, GameObject* parent, bool constructing) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *owned;
  // Serials only rise, so sorting by serial is sorting by creation; the tag index depends on it.
  o.serial_ = next_serial_++;
  o.constructing_ = constructing;
  // A parent that is already destroyed is ignored and the object becomes a root.
  if (parent && !parent->destroyed_) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  }
  objects_.push_back(std::move(owned));
  ++live_objects_;
  GameObject::structure_changed();
  tag_index_add(o);
  // During a construction the flag is left for mark_tree_built to set.
  if (!constructing)
    o.active_in_hierarchy_ = o.active_self_ && (!o.parent_ || o.parent_->active_in_hierarchy_);
  return o;
}

GameObject& World::create_object(std::string name, GameObject* parent) {
  // A child added to an object still being built joins that build and wakes with it.
  bool constructing = parent && parent->constructing_;
  return new_object(std::move(name), parent, constructing);
}

World::Construction::Construction(World& w) : world_(w) {
  ++world_.construction_depth_;
}

World::Construction::~Construction() {
  finish();
}

GameObject& World::Construction::create(std::string name, GameObject* parent) {
  GameObject& o = world_.new_object(std::move(name), parent, true);
  // Only the tops of the built trees are listed. Their descendants are reached through children_,
  // and listing them too would put them in the wake order twice.
  if (!o.parent_ || !o.parent_->constructing_) roots_.push_back(&o);
  return o;
}

void World::Construction::finish() {
  // The destructor calls this again after an explicit finish, so the second call must do nothing.
  if (finished_) return;
  finished_ = true;
  --world_.construction_depth_;
  // Every built object gets its active flag first, so awake code anywhere in the build can
  // find objects that come later in the file.
  std::vector<GameObject*> order;
  for (GameObject* root : roots_)
    if (root->handle_alive() && !root->destroyed_) world_.mark_tree_built(*root, order);
  world_.wake_in_order(order);
}

void World::attach_component(GameObject& object, Component& c) {
  // On an inactive object nothing runs yet; refresh_activation wakes the component when the object
  // first becomes active.
  if (!object.active_in_hierarchy_) return;
  // Set before awake runs, so an activation change made from inside awake can't call it a second
  // time.
  c.awoken_ = true;
  add_behaviour(c);
  c.awake();
  if (!c.destroyed_ && c.enabled_ && object.active_in_hierarchy_) enable_component(c);
}

void World::add_behaviour(Component& c) {
  // Bit i of the mask stands for list i: a mask of 5 (binary 101) puts the component in lists 0
  // and 2.
  const uint8_t hooks = c.frame_hooks();
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (hooks & (1u << i)) behaviours_[i].push_back(&c);
}

void World::mark_tree_built(GameObject& root, std::vector<GameObject*>& order) {
  GameObject::structure_changed();
  // Goes depth first with each parent ahead of its children, because a child's flag is worked out
  // from its parent's.
  auto visit = [&](auto&& self, GameObject& o, bool parent_active) -> void {
    o.constructing_ = false;
    o.active_in_hierarchy_ = o.active_self_ && parent_active;
    order.push_back(&o);
    for (GameObject* child : o.children_) self(self, *child, o.active_in_hierarchy_);
  };
  visit(visit, root, !root.parent_ || root.parent_->active_in_hierarchy_);
}

void World::wake_in_order(const std::vector<GameObject*>& order) {
  // An awake may destroy objects later in the order; their handles then yield null and they are
  // skipped.
  std::vector<Ref<GameObject>> refs(order.begin(), order.end());
  for (auto& r : refs) {
    GameObject* o = r.get();
    if (!o || !o->active_in_hierarchy_) continue;
    // The size is read again each round, so components added by an awake are visited too; awoken_
    // and enable_in_effect_ keep their hooks from running twice.
    for (size_t i = 0; i < o->components_.size() && r.get() && o->active_in_hierarchy_; ++i) {
      Component* c = o->components_[i].get();
      if (!c || c->destroyed_) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        add_behaviour(*c);
        c->awake();
      }
      if (r.get() && !c->destroyed_ && c->enabled_ && o->active_in_hierarchy_) enable_component(*c);
    }
  }
}

void World::refresh_activation(GameObject& object, bool parent_active) {
  GameObject::structure_changed();
  std::vector<GameObject*> changed;
  // Sets the flags of the whole subtree before any hook runs, so a hook sees the final state
  // everywhere. Objects under construction are passed over, as mark_tree_built will set theirs.
  auto visit = [&](auto&& self, GameObject& o, bool pa) -> void {
    if (o.destroyed_ || o.constructing_) return;
    bool now = o.active_self_ && pa;
    if (now == o.active_in_hierarchy_) return;  // the subtree below keeps its state
    o.active_in_hierarchy_ = now;
    changed.push_back(&o);
    for (GameObject* child : o.children_) self(self, *child, now);
  };
  visit(visit, object, parent_active);
  std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
  for (auto& r : refs) {
    GameObject* o = r.get();
    if (!o) continue;
    bool active = o->active_in_hierarchy_;
    // Stops if a hook switches this object back: the nested refresh has then dealt with its
    // components.
    for (size_t i = 0; i < o->components_.size() && r.get() && o->active_in_hierarchy_ == active;
         ++i) {
      Component* c = o->components_[i].get();
      if (!c || c->destroyed_) continue;
      if (active) {
        if (!c->awoken_) {
          c->awoken_ = true;
          add_behaviour(*c);
          c->awake();
        }
        if (r.get() && !c->destroyed_ && c->enabled_ && o->active_in_hierarchy_)
          enable_component(*c);
      } else {
        disable_component(*c);
        // Routines end when the object goes inactive, whereas disable_component alone doesn't stop
        // them.
        stop_routines(*c);
      }
    }
  }
}

void World::enable_component(Component& c) {
  GameObject::structure_changed();
  if (c.enable_in_effect_ || c.destroyed_) return;
  // Remembers that on_enable ran without an on_disable since. Both functions test it, which keeps
  // the two hooks in pairs.
  c.enable_in_effect_ = true;
  c.on_enable();
  // on_enable may have disabled or destroyed the component, and then no start is due.
  if (!c.destroyed_ && c.enable_in_effect_) queue_start(c);
}

void World::disable_component(Component& c) {
  if (!c.enable_in_effect_) return;
  GameObject::structure_changed();
  c.enable_in_effect_ = false;
  c.on_disable();
  GameObject::structure_changed();
}

void World::queue_start(Component& c) {
  // start runs once in a component's life, and switching it off and on before the pass doesn't
  // queue it twice.
  if (c.started_ || c.start_queued_) return;
  c.start_queued_ = true;
  pending_starts_.emplace_back(&c);
}

void World::run_pending_starts() {
  // Starts queued by a start run in this same pass.
  for (size_t i = 0; i < pending_starts_.size(); ++i) {
    Component* c = pending_starts_[i].get();
    if (!c) continue;
    // Cleared even if the start is skipped below, so that a component disabled for now can be
    // queued again when it is next enabled.
    c->start_queued_ = false;
    if (c->started_ || c->destroyed_ || !c->enable_in_effect_) continue;
    c->started_ = true;
    c->start();
  }
  pending_starts_.clear();
}

// ---- destruction -------------------------------------------------------------------------------

void World::destroy(GameObject& object) {
  if (object.destroyed_) return;
  GameObject* parent = object.parent_;
  destroy_tree(object);
  if (parent && !parent->destroyed_) {
    auto& siblings = parent->children_;
    // Only the top of the destroyed tree is unlinked; the objects below it keep their parent and
    // child links until they are freed.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
    object.parent_ = nullptr;
    // Its world pose now is its local one: let the transform know it moved.
    object.transform_.set_local_position(object.transform_.local_position());
  }
  objects_need_compaction_ = true;
  GameObject::structure_changed();
}

void World::destroy(GameObject& object, float seconds) {
  if (object.destroyed_) return;
  if (seconds <= 0) return destroy(object);
  // Due on the scaled clock: 2.5 seconds asked for at time 10 falls due at 12.5, and at time scale
  // 0 it waits.
  delayed_destroys_.emplace_back(time_.time_ + seconds, Ref<GameObject>(&object));
}

void World::destroy_tree(GameObject& o) {
  GameObject::structure_changed();
  o.destroyed_ = true;
  // Handles go dead before the hooks run, so code called from on_disable or on_destroy can no
  // longer reach the object through one.
  o.invalidate_handle();
  tag_index_remove(o);
  --live_objects_;
  for (auto& owned : o.components_)
    if (owned && !owned->destroyed_) destroy_component_now(*owned);
  // Cleared after the components' hooks, which therefore still see the object's last active state.
  o.active_in_hierarchy_ = false;
  for (GameObject* child : o.children_)
    if (!child->destroyed_) destroy_tree(*child);
  GameObject::structure_changed();
}

void World::destroy(Component& c) {
  if (c.destroyed_) return;
  destroy_component_now(c);
}

void World::destroy_component_now(Component& c) {
  GameObject::structure_changed();
  c.destroyed_ = true;
  c.invalidate_handle();
  // The lists keep their pointers to the component until end_frame, so every loop over them has to
  // check destroyed_.
  behaviours_need_compaction_ = true;
  objects_need_compaction_ = true;
  stop_routines(c);
  cancel_all_invokes(c);
  if (c.enable_in_effect_) {
    c.enable_in_effect_ = false;
    c.on_disable();
  }
  // A component whose object was never active had no awake, and so gets no on_destroy either.
  if (c.awoken_) c.on_destroy();
}

void World::clear_scene() {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->scene_cleared(*this);
  // The count is fixed up front, so objects created by hooks along the way survive the clearing.
  // Only roots are tested for keep_on_load_; children share the fate of their root.
  size_t n = objects_.size();
  for (size_t i = 0; i < n; ++i) {
    GameObject* o = objects_[i].get();
    if (o && !o->destroyed_ && !o->parent_ && !o->keep_on_load_) destroy(*o);
  }
}

void World::run_delayed_destroys() {
  double now = time_.time_;
  // Entries added by hooks during this pass wait for the next one.
  size_t n = delayed_destroys_.size();
  for (size_t i = 0; i < n && i < delayed_destroys_.size(); ++i) {
    if (delayed_destroys_[i].first > now) continue;
    // Copied out and reset before destroying, since a hook may add an entry and move the vector's
    // storage.
    Ref<GameObject> target = delayed_destroys_[i].second;
    delayed_destroys_[i].second.reset();
    if (GameObject* o = target.get()) destroy(*o);
  }
  // Drops the entries handled above as well as those whose target was destroyed in some other way.
  std::erase_if(delayed_destroys_, [](const auto& e) { return !e.second.alive(); });
}

void World::end_frame() {
  if (behaviours_need_compaction_) {
    // Must come before the objects are compacted: these lists hold bare pointers, and destroyed_
    // can't be read once the component is freed.
    for (auto& list : behaviours_) std::erase_if(list, [](Component* c) { return c->destroyed_; });
    behaviours_need_compaction_ = false;
  }
  if (objects_need_compaction_) {
    for (auto& o : objects_) {
      if (!o) continue;
      if (o->destroyed_) {
        // Freed in place, leaving a null slot that the lookups skip; the slots are removed
        // together afterwards, which keeps creation order.
        o.reset();
        continue;
      }
      if (std::erase_if(o->components_, [](const auto& c) { return c->destroyed_; }) > 0)
        o->forget_receivers();
    }
    std::erase_if(objects_, [](const auto& o) { return !o; });
    objects_need_compaction_ = false;
  }
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->end_frame(*this);
  if (!end_of_frame_actions_.empty()) {
    // Moved out first, so an action that queues another leaves it for the end of the next frame
    // and doesn't grow the list being walked.
    auto actions = std::move(end_of_frame_actions_);
    end_of_frame_actions_.clear();
    for (auto& a : actions) a();
  }
}

void World::at_end_of_frame(std::function<void()> action) {
  end_of_frame_actions_.push_back(std::move(action));
}

// ---- lookups -----------------------------------------------------------------------------------

void World::tag_index_add(GameObject& o) {
  auto& list = tags_[o.tag_.id()];
  // Inserts by serial, so an older object lands in its creation place: adding 5 to 3, 9 gives 3,
  // 5, 9.
  auto at = std::lower_bound(list.begin(), list.end(), o.serial_,
                             [](const GameObject* a, uint64_t s) { return a->serial_ < s; });
  list.insert(at, &o);
}

void World::tag_index_remove(GameObject& o) {
  // Looks under the tag the object has now, so it has to run before that tag is changed.
  auto it = tags_.find(o.tag_.id());
  if (it == tags_.end()) return;
  auto& list = it->second;
  auto at = std::lower_bound(list.begin(), list.end(), o.serial_,
                             [](const GameObject* a, uint64_t s) { return a->serial_ < s; });
  if (at != list.end() && *at == &o) list.erase(at);
}

GameObject* World::find(std::string_view name_or_path) const {
  if (name_or_path.empty()) return nullptr;
  bool from_root = name_or_path.front() == '/';
  if (from_root) name_or_path.remove_prefix(1);
  size_t slash = name_or_path.rfind('/');
  std::string_view leaf =
      slash == std::string_view::npos ? name_or_path : name_or_path.substr(slash + 1);
  std::string_view ancestors =
      slash == std::string_view::npos ? std::string_view{} : name_or_path.substr(0, slash);
  // Scans in creation order, so the oldest match wins. For "/a/b/c" the leaf is "c"; its parent
  // must be "b", the next one up "a", and "a" must be a root. Without the leading slash "a" may
  // have parents of its own.
  for (const auto& owned : objects_) {
    GameObject* o = owned.get();
    if (!o || o->destroyed_ || !o->active_in_hierarchy_ || o->name_ != leaf) continue;
    // Match the remaining path segments against the ancestors, nearest first.
    std::string_view rest = ancestors;
    GameObject* p = o->parent_;
    bool ok = true;
    while (!rest.empty()) {
      size_t cut = rest.rfind('/');
      std::string_view part = cut == std::string_view::npos ? rest : rest.substr(cut + 1);
      rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(0, cut);
      if (!p || p->name_ != part) {
        ok = false;
        break;
      }
      p = p->parent_;
    }
    if (ok && (!from_root || !p)) return o;
  }
  return nullptr;
}

GameObject* World::find_with_tag(Name tag) const {
  auto it = tags_.find(tag.id());
  if (it == tags_.end()) return nullptr;
  // The index also holds inactive objects, so activity is tested here; the first hit is the oldest
  // active one.
  for (GameObject* o : it->second)
    if (o->active_in_hierarchy_) return o;
  return nullptr;
}

void World::find_all_with_tag(Name tag, std::vector<GameObject*>& out) const {
  // Clearing keeps the capacity, so a caller that reuses its vector avoids new allocations.
  out.clear();
  auto it = tags_.find(tag.id());
  if (it == tags_.end()) return;
  for (GameObject* o : it->second)
    if (o->active_in_hierarchy_) out.push_back(o);
}

std::vector<GameObject*> World::find_all_with_tag(Name tag) const {
  std::vector<GameObject*> out;
  find_all_with_tag(tag, out);
  return out;
}

int World::count_with_tag(Name tag) const {
  auto it = tags_.find(tag.id());
  if (it == tags_.end()) return 0;
  int n = 0;
  for (GameObject* o : it->second) n += o->active_in_hierarchy_ ? 1 : 0;
  return n;
}

void World::roots(std::vector<GameObject*>& out) const {
  out.clear();
  // Slots can be null or destroyed until end_frame has compacted the list.
  for (const auto& o : objects_)
    if (o && !o->destroyed_ && !o->parent_) out.push_back(o.get());
}

}  // namespace corvane
