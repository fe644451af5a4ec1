/*
 * Follows a rewarded video from request to reward. open_video takes a completion, and a
 * RewardSuccess message to the RewardNode object runs it; in Live mode that waits for the host,
 * while the Test and OffAndroid bridges complete at once. The remaining tests cover the reward
 * objects outliving a cleared scene without duplicates, the canvas chosen for the orientation, the
 * panel state passed to the host, and the Delete key that can wipe the preferences. They share the
 * fixture's world, its log and the recording host_.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge_fixture.h"
#include "engine/input/input_system.h"
#include "engine/services/host/substitute_host.h"
#include "game/services/reward_controller.h"
#include "game/services/reward_receiver.h"

namespace corvane::game::testing {
namespace {

class RewardFlow : public BridgeFixture {
 protected:
  // The name matters as well as the component: the substitute host addresses its message to an
  // object by name, and the delivery callback looks that name up in the world.
  GameObject& make_node() {
    GameObject& o = world_->create_object("RewardNode");
    o.add_component<RewardReceiver>();
    return o;
  }
  // Plays the host's part when a video has been watched. The tests compare results without
  // stepping a frame, so the receiver must act during send.
  void reward_success(GameObject& node) { world_->send(node, Name("RewardSuccess")); }
};

struct VideoCase {
  const char* name;
  BridgeMode mode;
  int requests;          // open_video calls, each with its own completion
  int successes;         // "reward_success" from the host afterwards
  std::vector<int> ran;  // which completions ran, in order
};

class VideoRequests : public RewardFlow, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoRequests, OnlyTheLatestCompletionIsPending) {
  const VideoCase& v = GetParam();
  HostGateway& c = make_bridge(v.mode);
  GameObject& node = make_node();
  std::vector<int> ran;
  // Each completion records its own number, counted from 1, so the vector shows both which ones
  // ran and in what order.
  for (int i = 1; i <= v.requests; ++i) c.open_video([&ran, i] { ran.push_back(i); });
  for (int i = 0; i < v.successes; ++i) reward_success(node);
  EXPECT_EQ(ran, v.ran);
  // The request is logged in all three modes, including those that never wait for a host.
  EXPECT_EQ(world_.log().count("openVideo"), static_cast<size_t>(v.requests));
  EXPECT_EQ(world_.log().count("RewardSuccess"), static_cast<size_t>(v.successes));
}

// Two live requests and one success give {2}, because the newer completion replaces the older one
// and does not queue behind it. One request and two successes give {1, 1}, because running a
// completion does not clear it.
INSTANTIATE_TEST_SUITE_P(
    Table, VideoRequests,
    ::testing::Values(VideoCase{"live_two_requests_one_success", BridgeMode::Live, 2, 1, {2}},
                      VideoCase{"live_one_request_two_successes", BridgeMode::Live, 1, 2, {1, 1}},
                      VideoCase{"live_not_completed", BridgeMode::Live, 1, 0, {}},
                      // Off the host the reward comes at once, before open_video returns.
                      VideoCase{"test_mode_at_once", BridgeMode::Test, 2, 0, {1, 2}},
                      VideoCase{"off_android_at_once", BridgeMode::OffAndroid, 1, 0, {1}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(RewardFlow, SubstituteHostRewardArrivesBetweenFrames) {
  HostGateway& c = make_bridge(BridgeMode::Live);
  HostSettings settings;
  settings.video = VideoOutcome::CompleteNow;
  SubstituteHost host(settings, nullptr);
  host.set_delivery([this](std::string_view object, std::string_view message) {
    // If no object has the requested name, the message is dropped.
    if (GameObject* o = world_->find(object)) world_->send(*o, Name(message));
  });
  AppServices::use_host(&host);
  make_node();
  int granted = 0;
  c.open_video([&] { ++granted; });
  EXPECT_EQ(granted, 0);  // the host answers between frames, never inside the call
  // The tick lets the host finish the video, and the frames after it give the reward time to
  // arrive.
  host.tick(0.1f);
  world_.step(2);
  EXPECT_EQ(granted, 1);
}

// Each of the three entries clears the scene and then builds another node and controller beside
// the survivors, as loading the same scene again would. The newcomers must be gone after the
// following frame.
TEST_F(RewardFlow, SurvivorsDoNotPileUpOnSceneReentry) {
  make_bridge(BridgeMode::Test);
  GameObject& first_node = make_node();
  GameObject& first_ctrl = world_->create_object("RewardController");
  first_ctrl.add_component<RewardController>();
  world_.step();
  for (int entry = 0; entry < 3; ++entry) {
    world_->clear_scene();
    world_.step();
    make_node();
    world_->create_object("RewardController").add_component<RewardController>();
    world_.step();
  }
  std::vector<RewardReceiver*> nodes;
  world_->find_objects_of_type(nodes);
  std::vector<RewardController*> controllers;
  world_->find_objects_of_type(controllers);
  ASSERT_EQ(nodes.size(), 1u);
  ASSERT_EQ(controllers.size(), 1u);
  // A count of one would also hold if a newcomer had replaced the survivor, so the addresses are
  // compared with the first pair.
  EXPECT_EQ(&nodes[0]->game_object(), &first_node);
  EXPECT_EQ(&controllers[0]->game_object(), &first_ctrl);
  EXPECT_EQ(RewardController::instance.get(), controllers[0]);
}

struct CanvasCase {
  const char* name;
  bool portrait_child, landscape_child, is_portrait;
  bool logs_missing;
  // Empty in rows where a canvas is missing, since the test returns before comparing it.
  const char* active_child;
};

class RewardCanvases : public RewardFlow, public ::testing::WithParamInterface<CanvasCase> {};

TEST_P(RewardCanvases, ChoosesTheOrientationsCanvas) {
  const CanvasCase& k = GetParam();
  make_bridge(BridgeMode::OffAndroid);
  GameObject& o = world_->create_object("RewardController");
  // Portrait starts hidden and landscape shown, so the portrait row passes only if the controller
  // switches both canvases over.
  if (k.portrait_child) world_->create_object("RewardCanvas_Portrait", &o).set_active(false);
  if (k.landscape_child) world_->create_object("RewardCanvas_Landscape", &o);
  auto* rc = o.add_component<RewardController>();
  // Must be set before the step, because the canvas is chosen during that frame.
  rc->is_portrait = k.is_portrait;
  world_.step();
  EXPECT_EQ(world_.log().contains("未找到指定 Canvas "), k.logs_missing);
  // Both children are required, whichever orientation is wanted: the no_landscape row asks for
  // portrait, has it, and still reports a missing canvas. Returning here also keeps the loop below
  // from dereferencing a child that does not exist.
  if (k.logs_missing) {
    EXPECT_FALSE(rc->is_reward());  // stopped before asking
    return;
  }
  EXPECT_TRUE(rc->is_reward());  // off Android: the held reward
  for (const char* child : {"RewardCanvas_Portrait", "RewardCanvas_Landscape"})
    EXPECT_EQ(o.find_child(child)->active_self(), std::string(child) == k.active_child) << child;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RewardCanvases,
    ::testing::Values(CanvasCase{"portrait", true, true, true, false, "RewardCanvas_Portrait"},
                      CanvasCase{"landscape", true, true, false, false, "RewardCanvas_Landscape"},
                      CanvasCase{"no_landscape", true, false, true, true, ""},
                      CanvasCase{"none", false, false, false, true, ""}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(RewardFlow, ChangeThePanelStateReportsTheState) {
  make_bridge(BridgeMode::Live);
  GameObject& o = world_->create_object("RewardController");
  auto* rc = o.add_component<RewardController>();
  rc->change_panel_state(1, "FreeCoinReward");
  // Only the number reaches the host; the reward name does not appear in the recorded call.
  EXPECT_EQ(host_.calls, std::vector<std::string>{"changeState(1)"});
}

}  // namespace
}  // namespace corvane::game::testing

namespace corvane::game::testing {
namespace {

struct DeleteCase {
  const char* name;
  bool developer_setting;
  bool wiped;
};

class DeleteKey : public RewardFlow, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteKey, WipesTheStoreOnlyWithTheDeveloperSetting) {
  make_bridge(BridgeMode::Test);
  AppServices::settings().delete_key_wipes_store = GetParam().developer_setting;
  make_node();
  Prefs::set_int("total_coins", 900);
  world_.step();
  auto& input = world_->system<InputSystem>();
  input.key_down(Key::Delete);
  // The key is held across one whole frame so that the game sees the press before the release.
  world_.step();
  input.key_up(Key::Delete);
  world_.step();
  EXPECT_EQ(Prefs::has_key("total_coins"), !GetParam().wiped);
}

INSTANTIATE_TEST_SUITE_P(Table, DeleteKey,
                         ::testing::Values(DeleteCase{"player_build", false, false},
                                           DeleteCase{"developer_build", true, true}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace corvane::game::testing
