#pragma once
// The scene manager: a WorldSystem (world.system<SceneManager>()) that knows the build order
// (content/scenes/index.json, e.g. ["health", "main_menu", "1"]) and changes scenes.
//
// - load_scene(name or index) switches at the end of the frame: the previous scene's objects are
//   destroyed, except those kept across loads (GameObject::set_keep_across_scenes), and the
//   new scene is built. The last request in a frame wins.
// - load_scene_async reads and parses the file on a worker thread. Its progress stops at exactly
//   0.9 while allow_scene_activation is false; once allowed, the switch happens at the end of
//   that frame and progress reads 1.
// - A scene that is unknown or fails to load is logged and the current scene stays.
// - Application-load hooks run once, before the first scene this manager loads.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/world.h"
#include "engine/scenes/content.h"
#include "engine/scenes/content_error.h"

namespace corvane {

using ApplicationLoadHook = void (*)(World&);
void add_application_load_hook(ApplicationLoadHook hook);

// Registers a hook to run at application load, before the first scene. Put in a .cpp file.
#define CORVANE_APPLICATION_LOAD_HOOK(Id, Function)           \
  static const bool corvane_application_load_hook_##Id = [] { \
    ::corvane::add_application_load_hook(Function);           \
    return true;                                              \
  }()

class SceneLoadOperation {
 public:
  // In [0, 1]; 0.9 exactly once the scene is read, while activation is held back.
  float progress() const { return progress_; }
  bool is_done() const { return done_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& scene_name() const { return name_; }
  bool allow_scene_activation = true;

  // Blocks until the background read is over (for tests and tools that need determinism).
  void wait_for_background() const;

 private:
  friend class SceneManager;
  std::string name_;
  int build_index_ = -1;
  std::future<JsonFile> reading_;
  std::optional<JsonFile> parsed_;
  int64_t ready_frame_ = -1;  // with fixed load frames: the frame at whose end it is read
  bool activation_queued_ = false;
  bool done_ = false;
  float progress_ = 0;
  std::string error_;
};

struct SceneInfo {
  std::string name;
  int build_index = -1;
};

class SceneManager : public WorldSystem {
 public:
  explicit SceneManager(World& world);
  ~SceneManager() override;

  // The content the scenes come from: Content::instance() unless set.
  Content& content() { return content_ ? *content_ : Content::instance(); }
  void set_content(std::shared_ptr<Content> content);

  // Scene names by build index, from scenes/index.json (read on first use).
  const std::vector<std::string>& build_order();
  int scene_count() { return static_cast<int>(build_order().size()); }
  int build_index_of(std::string_view name);
  // Why the build order could not be read, if it could not.
  const std::optional<ContentError>& build_order_error();

  // Switch at the end of this frame; false (and a log line) for an unknown scene.
  bool load_scene(std::string_view name);
  bool load_scene(int build_index);
  // Switch now (the first scene at start-up); the error, if it failed.
  std::optional<ContentError> load_scene_now(std::string_view name);
  // Never null; an unknown scene gives an operation that is done and failed.
  // With fixed load frames, the read is over (the worker waited for) at the end of the frame
  // that many frames after the request, never earlier or later, whatever the worker's speed:
  // a headless run stays a pure function of its arguments.
  std::shared_ptr<SceneLoadOperation> load_scene_async(std::string_view name);
  std::shared_ptr<SceneLoadOperation> load_scene_async(int build_index);

  // 0 (the default): a background load is ready whenever its worker is done.
  void set_fixed_load_frames(int frames) { fixed_load_frames_ = frames < 0 ? 0 : frames; }
  int fixed_load_frames() const { return fixed_load_frames_; }

  // Empty and -1 before the first load.
  const std::string& active_scene_name() const { return active_name_; }
  int active_scene_index() const { return active_index_; }
  // The "settings" object of the active scene (null when it has none).
  const nlohmann::json& scene_settings() const { return settings_; }

  // Called after each load, once awake/on_enable have run and before start.
  uint64_t add_scene_loaded_listener(std::function<void(const SceneInfo&)> listener);
  void remove_scene_loaded_listener(uint64_t id);

  // Runs the registered hooks, once per manager.
  void run_application_load_hooks();

  // Content that fails while the game runs (a scene switch, a template instance). Each is
  // logged; the first is kept, so a headless run can stop on it instead of playing on.
  void report_content_error(const ContentError& error);
  const std::optional<ContentError>& first_content_error() const { return first_content_error_; }

  void end_frame(World& world) override;

 private:
  std::filesystem::path scene_file(std::string_view name);
  std::optional<ContentError> activate(const std::string& name, const nlohmann::json* doc);
  std::shared_ptr<SceneLoadOperation> failed_operation(std::string name, std::string error);

  World& world_;
  std::shared_ptr<Content> content_;
  std::optional<std::vector<std::string>> build_order_;
  std::optional<ContentError> build_order_error_;
  std::string active_name_;
  int active_index_ = -1;
  nlohmann::json settings_;
  std::string pending_name_;
  bool pending_queued_ = false;
  std::vector<std::shared_ptr<SceneLoadOperation>> operations_;
  std::vector<std::pair<uint64_t, std::function<void(const SceneInfo&)>>> listeners_;
  uint64_t next_listener_ = 1;
  bool hooks_ran_ = false;
  int fixed_load_frames_ = 0;
  std::optional<ContentError> first_content_error_;
};

// The content a world loads from: its scene manager's, else Content::instance().
Content& content_of(World& world);

}  // namespace corvane
