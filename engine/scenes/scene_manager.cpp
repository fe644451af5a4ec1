/*
 * Changes the scene of a World, at once, at the end of a frame, or after a worker thread has read
 * the file. Every route first checks the name against a cached build order and ends in activate,
 * which builds the objects, records the new scene and tells the listeners. Asynchronous requests
 * wait in a list that end_frame polls on the main thread; it takes each parsed file and queues its
 * activation. The active name, index and settings change only after a successful build.
 */
#include "engine/scenes/scene_manager.h"

#include <chrono>

#include "engine/runtime/log.h"
#include "engine/scenes/scene_loader.h"

namespace corvane {

namespace {

// The list is a local static so that it exists on first use: hooks register from static
// initialisers in other .cpp files, whose order across files is not defined.
std::vector<ApplicationLoadHook>& hooks() {
  static std::vector<ApplicationLoadHook> list;
  return list;
}

// Progress only takes the values 0, this one and 1; nothing is reported while the file is being
// read.
constexpr float kHeldProgress = 0.9f;

}  // namespace

void add_application_load_hook(ApplicationLoadHook hook) {
  if (hook) hooks().push_back(hook);
}

// An operation that failed at once, or whose result was already taken by get(), has no valid
// future, and waiting on one is undefined.
void SceneLoadOperation::wait_for_background() const {
  if (reading_.valid()) reading_.wait();
}

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager::~SceneManager() {
  // A worker still reading must finish before the operation can go.
  for (auto& op : operations_) op->wait_for_background();
}

// Drops the cached order and its error together, so the next build_order() reads the index from
// the new content root.
void SceneManager::set_content(std::shared_ptr<Content> content) {
  content_ = std::move(content);
  build_order_.reset();
  build_order_error_.reset();
}

// The cache is filled with an empty list before reading, so a failure is cached too: it is logged
// once and the file is not read again until set_content. One bad entry empties the whole list;
// ["a", 3] gives no scenes and an error at "/1".
const std::vector<std::string>& SceneManager::build_order() {
  if (build_order_) return *build_order_;
  build_order_.emplace();
  std::filesystem::path file = content().root() / "scenes" / "index.json";
  JsonFile parsed = read_json_file(file, content().label(file), JsonKind::BuildOrder);
  if (!parsed.ok()) {
    build_order_error_ = parsed.error;
  } else if (!parsed.json->is_array()) {
    build_order_error_ =
        ContentError{content().label(file), "", 0, 0, "expected an array of scene names"};
  } else {
    for (size_t i = 0; i < parsed.json->size(); ++i) {
      const auto& v = (*parsed.json)[i];
      if (!v.is_string()) {
        build_order_error_ = ContentError{content().label(file), "/" + std::to_string(i), 0, 0,
                                          "expected a scene name"};
        build_order_->clear();
        break;
      }
      build_order_->push_back(v.get<std::string>());
    }
  }
  if (build_order_error_) log_engine("scenes", build_order_error_->text());
  return *build_order_;
}

const std::optional<ContentError>& SceneManager::build_order_error() {
  build_order();
  return build_order_error_;
}

// The first match wins, so a name listed twice reports its lower index.
int SceneManager::build_index_of(std::string_view name) {
  const auto& order = build_order();
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == name) return static_cast<int>(i);
  return -1;
}

std::filesystem::path SceneManager::scene_file(std::string_view name) {
  return content().root() / "scenes" / (std::string(name) + ".json");
}

bool SceneManager::load_scene(std::string_view name) {
  if (build_index_of(name) < 0) {
    log_engine("scenes", "no scene named '" + std::string(name) + "' in the build order");
    return false;
  }
  pending_name_ = std::string(name);
  // One callback serves all requests of a frame because it reads pending_name_ when it runs:
  // asking for "a" and then "b" queues once and loads "b".
  if (!pending_queued_) {
    pending_queued_ = true;
    world_.at_end_of_frame([this] {
      pending_queued_ = false;
      activate(pending_name_, nullptr);
    });
  }
  return true;
}

bool SceneManager::load_scene(int build_index) {
  const auto& order = build_order();
  if (build_index < 0 || build_index >= static_cast<int>(order.size())) {
    log_engine("scenes", "no scene at build index " + std::to_string(build_index));
    return false;
  }
  return load_scene(std::string_view(order[build_index]));
}

// Leaves a request already queued by load_scene in place; that one still runs at the end of the
// frame.
std::optional<ContentError> SceneManager::load_scene_now(std::string_view name) {
  if (build_index_of(name) < 0) {
    ContentError e{"scenes/index.json", "", 0, 0,
                   "no scene named '" + std::string(name) + "' in the build order"};
    log_engine("scenes", e.message);
    return e;
  }
  return activate(std::string(name), nullptr);
}

// The result never enters operations_, so end_frame does not see it and the caller alone owns it.
std::shared_ptr<SceneLoadOperation> SceneManager::failed_operation(std::string name,
                                                                   std::string error) {
  log_engine("scenes", error);
  auto op = std::make_shared<SceneLoadOperation>();
  op->name_ = std::move(name);
  op->error_ = std::move(error);
  op->done_ = true;
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::load_scene_async(std::string_view name) {
  int index = build_index_of(name);
  if (index < 0)
    return failed_operation(std::string(name),
                            "no scene named '" + std::string(name) + "' in the build order");
  auto op = std::make_shared<SceneLoadOperation>();
  op->name_ = std::string(name);
  op->build_index_ = index;
  std::filesystem::path file = scene_file(name);
  // The path and label are worked out here and copied into the lambda, so the worker touches
  // neither the manager nor its content.
  std::string label = content().label(file);
  // Only the file read and parse run off the main thread; building objects stays on it.
  op->reading_ = std::async(std::launch::async,
                            [file, label] { return read_json_file(file, label, JsonKind::Scene); });
  // Asked for at frame 10 with 3 fixed frames, the result is taken at frame 13.
  if (fixed_load_frames_ > 0) op->ready_frame_ = world_.time().frame_count() + fixed_load_frames_;
  operations_.push_back(op);
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::load_scene_async(int build_index) {
  const auto& order = build_order();
  if (build_index < 0 || build_index >= static_cast<int>(order.size()))
    return failed_operation({}, "no scene at build index " + std::to_string(build_index));
  return load_scene_async(std::string_view(order[build_index]));
}

void SceneManager::end_frame(World&) {
  for (auto& op : operations_) {
    if (op->done_) continue;
    // With a fixed frame set, the worker's state is ignored, so an early finish changes nothing.
    // Otherwise a zero wait polls the future without blocking.
    const bool due = op->ready_frame_ >= 0
                         ? world_.time().frame_count() >= op->ready_frame_
                         : op->reading_.valid() && op->reading_.wait_for(std::chrono::seconds(0)) ==
                                                       std::future_status::ready;
    if (!op->parsed_ && op->reading_.valid() && due) {
      // get() blocks when the fixed frame comes before the worker is done. It also invalidates the
      // future, so it may run only once per operation.
      op->parsed_ = op->reading_.get();
      if (!op->parsed_->ok()) {
        op->error_ = "cannot load scene '" + op->name_ + "': " + op->parsed_->error.text();
        log_engine("scenes", op->error_);
        report_content_error(op->parsed_->error);
        op->done_ = true;
        continue;
      }
      op->progress_ = kHeldProgress;
    }
    if (op->parsed_ && op->allow_scene_activation && !op->activation_queued_) {
      op->activation_queued_ = true;
      // The callback shares ownership, so the operation outlives a caller that drops its pointer
      // before the switch.
      std::shared_ptr<SceneLoadOperation> keep = op;
      world_.at_end_of_frame([this, keep] {
        auto error = activate(keep->name_, &*keep->parsed_->json);
        if (error) keep->error_ = "cannot load scene '" + keep->name_ + "': " + error->text();
        keep->parsed_.reset();
        // A failed build leaves progress at 0.9; done_ and a non-empty error_ tell the caller.
        keep->progress_ = error ? keep->progress_ : 1.0f;
        keep->done_ = true;
      });
    }
  }
  // Only the manager's reference goes; callers can still query their operation.
  std::erase_if(operations_, [](const auto& op) { return op->done_; });
}

void SceneManager::report_content_error(const ContentError& error) {
  if (!first_content_error_) first_content_error_ = error;
}

void SceneManager::run_application_load_hooks() {
  if (hooks_ran_) return;
  // Set before the loop so that a hook which loads a scene does not start the hooks again through
  // activate.
  hooks_ran_ = true;
  for (ApplicationLoadHook hook : hooks()) hook(world_);
}

std::optional<ContentError> SceneManager::activate(const std::string& name,
                                                   const nlohmann::json* doc) {
  run_application_load_hooks();
  // Passed as before_awake, so the old scene is cleared only once the new one is fully built; a
  // failed build never gets that far.
  auto clear = [this] { world_.clear_scene(); };
  std::filesystem::path file = scene_file(name);
  SceneBuild built = doc ? load_scene_json(world_, content(), *doc, content().label(file), clear)
                         : load_scene_file(world_, content(), file, clear);
  if (!built.ok()) {
    log_engine("scenes", "cannot load scene '" + name + "': " + built.error->text());
    report_content_error(*built.error);
    return built.error;
  }
  active_name_ = name;
  active_index_ = build_index_of(name);
  settings_ = std::move(built.settings);
  SceneInfo info{active_name_, active_index_};
  auto listeners = listeners_;  // a listener may unsubscribe itself
  for (auto& entry : listeners) {
    const uint64_t id = entry.first;
    // Skips listeners that an earlier one removed during this round. Those added meanwhile are not
    // in the copy and first hear of the next load.
    if (std::any_of(listeners_.begin(), listeners_.end(),
                    [&](const auto& l) { return l.first == id; }))
      entry.second(info);
  }
  return std::nullopt;
}

uint64_t SceneManager::add_scene_loaded_listener(std::function<void(const SceneInfo&)> listener) {
  // Ids start at 1 and are not reused, so a stale id cannot remove a later listener.
  uint64_t id = next_listener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void SceneManager::remove_scene_loaded_listener(uint64_t id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

Content& content_of(World& world) {
  if (auto* manager = world.find_system<SceneManager>()) return manager->content();
  return Content::instance();
}

}  // namespace corvane
