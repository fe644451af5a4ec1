#pragma once
// One run of the game: a world with the engine systems, the store, the services and the host,
// installed for game code. Both front ends (window and headless) build one.
//
// Saved progress: a file store under --data-dir when given. Otherwise a headless run keeps
// everything in memory (starting from --prefs-in), so it never touches the player's real save;
// so does a window demo (--autoplay or --input); a window run uses the player's save in the
// user data folder.
#include <memory>
#include <optional>
#include <string>

#include "app/headless/options.h"
#include "engine/runtime/world.h"

namespace corvane {
class Content;
class DataFolderLock;
class Store;
class Services;
class SubstituteHost;
class HostBridge;
}  // namespace corvane

namespace corvane::app {

class Session {
 public:
  // nullptr with a one-line error when the options cannot be honoured (unreadable prefs file).
  // `content` replaces the shipped content folder (tests).
  static std::unique_ptr<Session> create(const Options& options, bool headless, std::string& error,
                                         std::shared_ptr<Content> content = nullptr);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The scene the options ask for: --scene, else "1" with --level, else the first of the
  // build order. Sets the level first. False with a one-line error.
  bool load_first_scene(const Options& options, std::string& error);

  // Between frames: the host's clock (headless videos count down in unscaled time).
  void between_frames(float unscaled_dt);
  bool quit_requested() const;

  World& world() { return *world_; }
  Store& store() { return *store_; }
  Services& services() { return *services_; }
  SubstituteHost* host() { return host_.get(); }
  const std::string& scene() const { return scene_; }
  uint64_t seed() const { return seed_; }

 private:
  Session() = default;

  std::unique_ptr<DataFolderLock> folder_lock_;  // first: released after the store closes
  std::unique_ptr<Store> store_;
  std::unique_ptr<Services> services_;
  std::unique_ptr<SubstituteHost> host_;
  std::unique_ptr<World> world_;  // last: it goes first, while the store and services live
  std::string scene_;
  uint64_t seed_ = 0;
};

}  // namespace corvane::app
