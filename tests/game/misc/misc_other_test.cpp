// Skin choice buttons, the one kept object, and the small debug aids.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/text.h"
#include "game/core/app_services.h"
#include "game/misc/keep_across_scenes.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

using corvane::testing::TestWorld;

// The obj path is resolved from the button itself, so "mesh" means its child. The number 2 arrives
// with texture_is and must leave unchanged as the argument of a single change_tex.
TEST(TextureChoice, AsksItsObjectForTheNumberedSkin) {
  TestWorld w;
  GameObject& button = w.spawn(R"({"name":"button","components":[{"type":"texture_no",
    "obj":"mesh"}],"children":[{"name":"mesh"}]})");
  w->send(button, "texture_is"_n, Value(int32_t{2}));
  auto sent = w.messages_named("change_tex");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "button/mesh");
  EXPECT_EQ(sent[0].arg.as_int(), 2);
}

TEST(KeepAcrossScenes, FirstStaysLaterOnesGoAndALostOneIsReplaced) {
  TestWorld w;
  GameObject& first = w.spawn(R"({"name":"keeper","components":[{"type":"infinite_object"}]})");
  EXPECT_TRUE(first.keeps_across_scenes());
  EXPECT_EQ(KeepAcrossScenes::kept(), &first);
  // A rejected duplicate may leave no root at all or one already destroyed, so try_spawn is used
  // and both outcomes pass.
  Instantiated second =
      w.try_spawn(R"({"name":"keeper","components":[{"type":"infinite_object"}]})");
  EXPECT_TRUE(!second.root || second.root->destroyed());
  EXPECT_EQ(KeepAcrossScenes::kept(), &first);
  // The kept object has to be gone before the third spawn, or that one would be turned away as the
  // second was; the step lets the frame finish in between.
  w->destroy(first);
  w.step();
  GameObject& third = w.spawn(R"({"name":"keeper","components":[{"type":"infinite_object"}]})");
  EXPECT_FALSE(third.destroyed());
  EXPECT_EQ(KeepAcrossScenes::kept(), &third);
}

TEST(DebugAids, DummyTargetLogsHitsAndZoomLabelShowsTheZoom) {
  TestWorld w;
  GameObject& dummy = w.spawn(R"({"name":"dummy","components":[{"type":"test_enemy_script"}]})");
  w->send(dummy, "damage"_n, Value(int32_t{40}));
  EXPECT_TRUE(w.log().contains("I got damage"));
  // The path "." points the component at its own object, so the zoom is written over the Text
  // beside it.
  GameObject& label = w.spawn(R"({"name":"label","components":[{"type":"Text"},
    {"type":"test","zoom_level_text":"."}]})");
  w.step();
  EXPECT_EQ(label.get_component<Text>()->text, "10X");
}

TEST(DebugAids, MenuReleasesTheCursor) {
  // The flags are static and outlive a world, hence a reset on both sides of the test.
  AppServices::reset();
  TestWorld w;
  AppServices::flags().cursor_lock = CursorLock::Locked;
  w.spawn(R"({"name":"menu","components":[{"type":"MenuGUI"}]})");
  w.step();
  EXPECT_EQ(AppServices::flags().cursor_lock, CursorLock::None);
  AppServices::reset();
}

}  // namespace
}  // namespace corvane::game
