/*
 * Builds one run of the game from the options and takes it apart again. create works in dependency
 * order: store, imported preferences, services, host, random seed, the world with its systems,
 * then the process-wide pointers through which game code reaches them. A step that fails fills
 * error and returns nullptr. load_first_scene needs a session that create has finished, and
 * between_frames lets the caller advance the host's clock between world steps.
 */
#include "app/headless/session.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <random>

#include "app/headless/engine_settings.h"
#include "app/headless/prefs_json.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/scenes/content.h"
#include "engine/scenes/content_root.h"
#include "engine/scenes/scene_manager.h"
#include "engine/services/host/host_presenter.h"
#include "engine/services/host/substitute_host.h"
#include "engine/services/locale.h"
#include "engine/services/services.h"
#include "engine/store/data_folder_lock.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/mission/mission_manager.h"

namespace corvane::app {

namespace {
// The host config file first, then the flags over it.
std::optional<HostSettings> host_settings(const Options& o, std::string& error) {
  // Starts from the defaults, so a setting that neither the file nor a flag names keeps its
  // default.
  HostSettings s;
  if (!o.host_config.empty()) {
    if (auto why = load_host_config(o.host_config, s)) {
      error = "--host-config: " + *why;
      return std::nullopt;
    }
  }
  if (!o.channel.empty()) s.channel = o.channel;
  // A value without a case here leaves the video outcome as the config file or the default set it.
  // Only After also sets the delay.
  switch (o.host_video) {
    case HostVideo::Complete:
      s.video = VideoOutcome::CompleteNow;
      break;
    case HostVideo::Decline:
      s.video = VideoOutcome::Decline;
      break;
    case HostVideo::After:
      s.video = VideoOutcome::CompleteAfterSeconds;
      s.video_seconds = o.host_video_after;
      break;
  }
  // Checked when the command line was read.
  if (!o.ads.empty()) parse_ad_answers(o.ads, s);
  return s;
}
}  // namespace

std::unique_ptr<Session> Session::create(const Options& o, bool headless, std::string& error,
                                         std::shared_ptr<Content> content) {
  std::unique_ptr<Session> s(new Session());

  // A demo in the window plays like a headless run: it never touches the player's save.
  const bool window_demo = !headless && (o.autoplay || !o.input_script.empty());
  if (!o.data_dir.empty() || (!headless && !window_demo)) {
    // One process per save: a second one on the same folder stops here, before it reads.
    const auto file = Store::default_path(
        o.data_dir.empty() ? std::nullopt : std::optional(std::filesystem::path(o.data_dir)));
    s->folder_lock_ = DataFolderLock::acquire(file.parent_path(), error);
    if (!s->folder_lock_) return nullptr;
    s->store_ = Store::open(file);
    // A headless run asked to save must not play on unsaved; a player's window does.
    if (headless && !s->store_->persistent()) {
      error = "cannot save progress in " + o.data_dir + " (see the log line above)";
      return nullptr;
    }
  } else {
    s->store_ = Store::open_in_memory();
  }
  // The import goes into whichever store was opened above, before game code is given that store,
  // so the first scene already reads the imported values.
  if (!o.prefs_in.empty() && !import_prefs_file(*s->store_, o.prefs_in, error)) return nullptr;

  // A platform name that does not parse falls back to Desktop without an error.
  const PlatformId platform = parse_platform(o.platform).value_or(PlatformId::Desktop);
  ServicesConfig config;
  config.platform = platform;
  config.headless = headless;
  // Has to be read before content is moved into the scene manager below, since the move leaves
  // this pointer null.
  config.content_root = content ? content->root() : content_root();
  config.locale = system_locale();
  config.language = o.lang;
  // A stand-in browser program (a test's recorder, say); it is started without a shell.
  if (const char* browser = std::getenv("CORVANE_BROWSER"); browser && *browser)
    config.browser = browser;
  s->services_ = std::make_unique<Services>(config);
  if (o.date) {
    std::tm day{};
    // std::tm counts years from 1900 and months from 0, so March 2024 becomes year 124, month 2.
    day.tm_year = o.date->year - 1900;
    day.tm_mon = o.date->month - 1;
    day.tm_mday = o.date->day;
    // timegm reads the fields as UTC. Noon stays on the same calendar day in local zones from
    // UTC-12 to just short of UTC+12, while midnight would already be the day before anywhere west
    // of UTC.
    day.tm_hour = 12;
    const auto pinned = std::chrono::system_clock::from_time_t(timegm(&day));
    // This clock returns the same instant on each call, so time read through it does not advance
    // during the run.
    s->services_->set_clock([pinned] { return pinned; });
  }
  if (platform == PlatformId::Android) {
    auto settings = host_settings(o, error);
    if (!settings) return nullptr;
    s->host_ = std::make_unique<SubstituteHost>(*settings, std::make_shared<HeadlessPresenter>());
    game::AppServices::settings().promotion_server = settings->promotion_server;
  } else {
    // These settings are process-wide, so a server set by an earlier Android session has to be
    // cleared.
    game::AppServices::settings().promotion_server.clear();
  }

  // Kept in seed_ so the summary can report it: passing a reported random seed back in repeats the
  // choice. Seeding happens before the world is built, so draws made while it and the scene start
  // up follow from the seed too.
  s->seed_ = o.seed ? *o.seed : std::random_device{}();
  Random::seed(s->seed_);

  // Has to come before the world is asked for its AudioSystem below.
  if (headless) AudioSystem::use_headless();
  s->world_ = std::make_unique<World>();
  World& world = *s->world_;
  world.make_current();
  world.system<InputSystem>();
  world.system<UiSystem>().set_screen_size(
      {static_cast<float>(o.width), static_cast<float>(o.height)});
  world.system<PhysicsWorld>();
  world.system<NavigationSystem>();
  world.system<AnimationSystem>();
  world.system<AudioSystem>();
  SceneManager& scenes = world.system<SceneManager>();
  if (content) scenes.set_content(std::move(content));
  apply_engine_settings(world, o, headless);

  // Game code receives raw pointers while the session keeps ownership; the destructor withdraws
  // them. The host pointer is null on platforms other than Android.
  game::Prefs::use(s->store_.get());
  game::AppServices::use(s->services_.get());
  game::AppServices::use_host(s->host_.get());
  if (s->host_) {
    // The handler captures the services pointer itself. services_ is declared before host_, so it
    // is destroyed after it and stays valid for as long as the host can call the handler.
    Services* services = s->services_.get();
    s->host_->set_quit_handler([services] { services->quit(); });
    // The host calls back between frames only; the receiver is looked up then.
    s->host_->set_delivery([&world](std::string_view object_name, std::string_view message) {
      // If no object has that name, the message is logged and dropped, and the run goes on.
      if (GameObject* target = world.find(object_name)) {
        world.send(*target, Name(message), {}, SendMode::RequireReceiver);
      } else {
        log_engine("host", "no object \"" + std::string(object_name) + "\" to receive " +
                               std::string(message));
      }
    });
  }
  return s;
}

// The delivery callback refers to the world, so it is removed first. The world goes next, while
// the store, services and host are still installed for objects that use them as they are torn
// down. Only then are the pointers withdrawn, before the members they point to are destroyed. This
// also runs when create fails early, hence the test for a missing host.
Session::~Session() {
  if (host_) host_->set_delivery({});
  world_.reset();
  game::AppServices::use_host(nullptr);
  game::AppServices::use(nullptr);
  game::Prefs::use(nullptr);
}

bool Session::load_first_scene(const Options& o, std::string& error) {
  SceneManager& scenes = world_->system<SceneManager>();
  std::string name = o.scene;
  if (name.empty() && o.level) name = "1";
  if (name.empty()) {
    if (scenes.scene_count() == 0) {
      const auto& why = scenes.build_order_error();
      error =
          why ? "no scene to open: " + why->text() : "no scene to open: the build order is empty";
      return false;
    }
    name = scenes.build_order().front();
  }
  // Checked before loading, so a misspelt name gets its own message instead of a load failure.
  if (scenes.build_index_of(name) < 0) {
    error = "unknown scene \"" + name + "\" (not in scenes/index.json)";
    return false;
  }
  // Set before the load, so code that runs while the scene starts sees the chosen level. This
  // applies with an explicit scene name too.
  if (o.level) game::process_state().level_no = *o.level;
  if (auto failed = scenes.load_scene_now(name)) {
    error = "cannot load scene \"" + name + "\": " + failed->text();
    return false;
  }
  scene_ = name;
  return true;
}

void Session::between_frames(float unscaled_dt) {
  // Without a host, as on Desktop, there is nothing to advance.
  if (host_) host_->tick(unscaled_dt);
}

bool Session::quit_requested() const {
  return services_->quit_requested();
}

}  // namespace corvane::app
