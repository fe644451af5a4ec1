// The clip player: play, cross-fade, wrap modes, events and time scale.
#include <gtest/gtest.h>

#include "animation_fixture.h"
#include "engine/runtime/game_object.h"
#include "support/test_world.h"

namespace corvane::testing {
namespace {

// Frame counts below assume 60 frames to the second, so 30 steps are half a second.
constexpr float kFrame = TestWorld::kFrame;

// One second long, so its normalised time equals the seconds played.
std::shared_ptr<const AnimationClip> walk() {
  return make_clip(R"({"name": "walk", "length": 1, "wrap_mode": "loop", "pose": "walk"})");
}
// Names no wrap mode, so it gets the default, which plays once.
std::shared_ptr<const AnimationClip> fire() {
  return make_clip(R"({"name": "fire", "length": 0.5, "pose": "fire"})");
}

TEST(Animation, PlayDoesNotRewindAClipAlreadyPlaying) {
  TestWorld w;
  Animation& a = make_player(w.world(), {walk(), fire()}, nullptr);
  ASSERT_TRUE(a.play("walk"));
  w.step(30);
  const float half = a.normalized_time("walk");
  EXPECT_NEAR(half, 0.5f, 1e-4f);

  EXPECT_TRUE(a.play("walk"));
  // Compared exactly: a second play() must leave the time untouched, not merely close.
  EXPECT_EQ(a.normalized_time("walk"), half);
  w.step(15);
  EXPECT_NEAR(a.normalized_time("walk"), 0.75f, 1e-4f);

  // Playing another stops and rewinds the first.
  a.play("fire");
  EXPECT_TRUE(a.is_playing("fire"));
  EXPECT_FALSE(a.is_playing("walk"));
  EXPECT_EQ(a.normalized_time("walk"), 0.0f);
}

// Normalised time is not wrapped back into 0 to 1. After 2.5 s a looping 1 s clip reads 2.5, two
// passes and a half, and clamp_forever counts on as well, while a once clip stops at 1.
TEST(Animation, WrapModesReadNormalisedTime) {
  struct Case {
    const char* wrap;
    float expected_time;  // after 2.5 s of a 1 s clip
    bool still_playing;
  };
  const Case cases[] = {
      {"once", 1.0f, false},
      {"loop", 2.5f, true},
      {"clamp_forever", 2.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrap);
    TestWorld w;
    auto clip = make_clip(std::string(R"({"name": "die", "length": 1, "pose": "die_forward",
                                          "wrap_mode": ")") +
                          c.wrap + "\"}");
    Animation& a = make_player(w.world(), {clip}, clip, true);
    EXPECT_TRUE(a.is_playing("die"));  // played automatically
    // 150 frames are the 2.5 seconds the table is written for.
    w.step(150);
    EXPECT_NEAR(a.normalized_time("die"), c.expected_time, 1e-3f);
    EXPECT_EQ(a.is_playing("die"), c.still_playing);
    if (!c.still_playing) {
      // The tolerance above would let 0.9995 through, but code that waits for the time to reach 1
      // would then wait forever.
      EXPECT_GE(a.normalized_time("die"), 1.0f);
    }
  }
}

TEST(Animation, AFinishedOnceClipHoldsItsLastPoseAndStartsOverWhenPlayedAgain) {
  TestWorld w;
  auto die = make_clip(R"({"name": "die", "length": 0.5, "pose": "die_forward"})");
  Animation& a = make_player(w.world(), {die}, nullptr);
  a.play("die");
  // One second, twice the clip's length, so it ended well before the check.
  w.step(60);
  ASSERT_FALSE(a.is_playing("die"));
  const Pose end = evaluate_pose(PoseId::DieForward, 1);
  // The player is found through its PoseSource base, and it must be the Animation itself that
  // supplies the pose.
  const PoseSource* source = a.game_object().get_component<PoseSource>();
  ASSERT_EQ(source, &a);
  EXPECT_LT(angle(source->pose()[Bone::Root].rotation, end[Bone::Root].rotation), 0.01f);

  // Unlike a clip still playing, a finished one goes back to 0.
  a.play("die");
  EXPECT_TRUE(a.is_playing("die"));
  EXPECT_EQ(a.normalized_time("die"), 0.0f);
}

TEST(Animation, CrossFadeMovesTheWeightOverTheFade) {
  TestWorld w;
  // Two seconds long in place of the half-second fire() above, so the clip cannot run out during
  // the half-second fade.
  auto fire = make_clip(R"({"name": "fire", "length": 2, "pose": "fire"})");
  Animation& a = make_player(w.world(), {walk(), fire}, nullptr);
  a.play("walk");
  w.step(10);
  ASSERT_TRUE(a.cross_fade("fire", 0.5f));
  // Weights after n frames of a 0.5 s fade (30 frames).
  const struct {
    int frames;
    float walk, fire;
  } checkpoints[] = {{0, 1, 0}, {15, 0.5f, 0.5f}, {24, 0.2f, 0.8f}};
  int stepped = 0;
  for (const auto& c : checkpoints) {
    // Checkpoints count from the start of the fade, so only the difference is stepped: 0, 15, then
    // 9 frames. At 24 of 30 frames the new clip weighs 0.8 and the old one 0.2.
    w.step(c.frames - stepped);
    stepped = c.frames;
    SCOPED_TRACE(c.frames);
    EXPECT_NEAR(a.weight("walk"), c.walk, 1e-4f);
    EXPECT_NEAR(a.weight("fire"), c.fire, 1e-4f);
    EXPECT_TRUE(a.is_playing("walk"));
    EXPECT_TRUE(a.is_playing("fire"));
  }
  // Mid-fade the pose lies between the two clips' poses.
  const Pose walk_pose = evaluate_pose(PoseId::Walk, a.normalized_time("walk"));
  // The arm must be clearly away from both source poses. Matching either would mean that one clip
  // had simply won instead of being blended.
  const float to_fire =
      angle(a.pose()[Bone::ArmR].rotation,
            evaluate_pose(PoseId::Fire, a.normalized_time("fire"))[Bone::ArmR].rotation);
  EXPECT_GT(to_fire, 1.0f);
  EXPECT_GT(angle(a.pose()[Bone::ArmR].rotation, walk_pose[Bone::ArmR].rotation), 1.0f);

  // Six more frames make 30, the full length of the fade.
  w.step(6);
  EXPECT_FALSE(a.is_playing("walk"));
  EXPECT_TRUE(a.is_playing("fire"));
  EXPECT_EQ(a.weight("fire"), 1.0f);
  EXPECT_EQ(a.normalized_time("walk"), 0.0f);  // a faded-out clip is stopped and rewound
}

TEST(Animation, EventsFireOncePerPass) {
  struct Case {
    const char* name;
    const char* clip;
    float frame;  // seconds per frame (a frame is capped at 1/3 s)
    int frames;
    size_t expected;
  };
  // The looping cases add up like this: 60 frames are 1 s, four passes of 0.25 s. A single 1/3 s
  // frame over a 0.1 s clip passes the event at 0.05, 0.15 and 0.25, and the next would be at
  // 0.35. 72 frames are 1.2 s, so the event at 0 fires at 0, 0.5 and 1.0.
  const Case cases[] = {
      {"once, small frames", R"({"length": 1, "pose": "fire",
          "events": [{"time": 0.5, "function": "note"}]})",
       kFrame, 120, 1},
      {"once, one frame jumping past the event and the end", R"({"length": 0.2, "pose": "fire",
          "events": [{"time": 0.1, "function": "note"}]})",
       1.0f / 3, 3, 1},
      {"an event at the very end of a once clip", R"({"length": 0.5, "pose": "fire",
          "events": [{"time": 0.5, "function": "note"}]})",
       kFrame, 90, 1},
      {"clamp forever holds without refiring", R"({"length": 0.5, "pose": "aim",
          "wrap_mode": "clamp_forever", "events": [{"time": 0.5, "function": "note"}]})",
       kFrame, 120, 1},
      {"loop, each pass", R"({"length": 0.25, "pose": "walk", "wrap_mode": "loop",
          "events": [{"time": 0.1, "function": "note"}]})",
       kFrame, 60, 4},
      {"loop, one frame spanning three passes", R"({"length": 0.1, "pose": "walk",
          "wrap_mode": "loop", "events": [{"time": 0.05, "function": "note"}]})",
       1.0f / 3, 1, 3},
      {"loop, an event at 0 fires at the start and at every wrap", R"({"length": 0.5,
          "pose": "walk", "wrap_mode": "loop", "events": [{"time": 0, "function": "note"}]})",
       kFrame, 72, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    auto clip = make_clip(c.clip, "clip");
    // The clip starts by itself as the object is built, so even the first step already plays it.
    Animation& a = make_player(w.world(), {clip}, clip, true);
    w.step(c.frames, c.frame);
    EXPECT_EQ(a.game_object().get_component<EventProbe>()->count("note"), c.expected);
  }
}

TEST(Animation, EventsCallOperationsWithTheirArguments) {
  TestWorld w;
  auto clip = make_clip(R"({"name": "walk", "length": 1, "pose": "walk", "events": [
      {"time": 0.6, "function": "say", "arg": "left"},
      {"time": 0.2, "function": "footstep", "arg": 2},
      {"time": 0.4, "function": "push", "arg": [1, 2, 3]}]})");
  Animation& a = make_player(w.world(), {clip}, clip, true);
  w.step(60);
  const auto& calls = a.game_object().get_component<EventProbe>()->calls;
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].operation, "footstep");  // in time order, not file order
  EXPECT_EQ(calls[0].arg.as_int(), 2);
  // An event fires in the frame that passes its time, so it may come up to a frame late.
  EXPECT_NEAR(calls[0].time, 0.2, kFrame);
  EXPECT_EQ(calls[1].operation, "push");
  EXPECT_EQ(calls[1].arg.as_vec3(), Vec3(1, 2, 3));
  // The probe keeps string arguments in `text`, not in `arg`.
  EXPECT_EQ(calls[2].text, "left");
}

TEST(Animation, AnEventWithTheWrongArgumentIsSkippedWithALogLine) {
  TestWorld w;
  auto clip = make_clip(R"({"length": 0.2, "pose": "walk", "events": [
      {"time": 0.1, "function": "footstep", "arg": "not a number"},
      {"time": 0.1, "function": "nobody_has_this"}]})");
  Animation& a = make_player(w.world(), {clip}, clip, true);
  // 20 frames are a third of a second, past the end of the 0.2 s clip. As it plays once, each
  // faulty event comes due once and leaves one line.
  w.step(20);
  EXPECT_EQ(a.game_object().get_component<EventProbe>()->count("footstep"), 0u);
  EXPECT_EQ(w.log().lines().size(), 2u);
}

TEST(Animation, SeekingSkipsEventsWithoutFiringThem) {
  TestWorld w;
  auto clip = make_clip(R"({"name": "walk", "length": 1, "pose": "walk",
                            "events": [{"time": 0.5, "function": "note"}]})");
  Animation& a = make_player(w.world(), {clip}, clip, true);
  auto* probe = a.game_object().get_component<EventProbe>();
  w.step(6);
  // Jumps from 0.1 to 0.8 across the event at 0.5. The steps that follow start beyond it, so it
  // stays unfired.
  a.set_normalized_time("walk", 0.8f);
  w.step(6);
  EXPECT_EQ(probe->count("note"), 0u);
  // Seeking back puts the event ahead again: 40 frames reach 0.67 and pass it once.
  a.set_normalized_time("walk", 0.0f);
  w.step(40);
  EXPECT_EQ(probe->count("note"), 1u);
}

TEST(Animation, AHandlerThatDestroysTheObjectEndsTheEvents) {
  TestWorld w;
  auto clip = make_clip(R"({"length": 0.5, "pose": "hit", "events": [
      {"time": 0.1, "function": "vanish"}, {"time": 0.1, "function": "note"}]})");
  Animation& a = make_player(w.world(), {clip}, clip, true);
  Ref<GameObject> object(&a.game_object());
  // One 0.2 s frame passes both events at once, so "note" is already due when "vanish" destroys
  // the object.
  w.step(1, 0.2f);
  // Read from the world's messages, because the probe is gone along with its object.
  EXPECT_EQ(w.messages_named("vanish").size(), 1u);
  EXPECT_EQ(w.messages_named("note").size(), 0u);
  EXPECT_FALSE(object);
  w.step(5);  // and nothing evaluates the destroyed player
}

TEST(Animation, TimeScaleZeroFreezesTimeFadesAndEvents) {
  TestWorld w;
  auto looped = make_clip(R"({"name": "walk", "length": 0.5, "wrap_mode": "loop", "pose": "walk",
                              "events": [{"time": 0.25, "function": "note"}]})");
  Animation& a = make_player(w.world(), {looped, fire()}, looped, true);
  auto* probe = a.game_object().get_component<EventProbe>();
  w.step(6);
  a.cross_fade("fire", 0.5f);
  // Nine frames in all, 0.15 s, which stops short of the event at 0.25.
  w.step(3);
  const float t = a.normalized_time("walk");
  const float weight = a.weight("fire");
  w->time().set_time_scale(0);
  // Two seconds of frames, enough for four passes of the clip if the time scale were ignored.
  w.step(120);
  EXPECT_EQ(a.normalized_time("walk"), t);
  EXPECT_EQ(a.weight("fire"), weight);
  EXPECT_EQ(probe->count("note"), 0u);
  w->time().set_time_scale(1);
  // Brings the clip to 0.35 s, past the event once. The fade is at 15 of its 30 frames, so the
  // walk has not yet been stopped and rewound.
  w.step(12);
  EXPECT_GT(a.normalized_time("walk"), t);
  EXPECT_EQ(probe->count("note"), 1u);
}

TEST(Animation, SpeedScalesTheClock) {
  TestWorld w;
  Animation& a = make_player(w.world(), {walk()}, nullptr);
  a.play("walk");
  a.set_speed("walk", 2);
  // A quarter of a second at double speed covers half of the 1 s clip.
  w.step(15);
  EXPECT_NEAR(a.normalized_time("walk"), 0.5f, 1e-4f);
  EXPECT_EQ(a.length("walk"), 1.0f);  // length is the clip's, whatever the speed
  a.set_speed("walk", -1);            // refused: a clip does not run backwards
  // The refused value leaves 0 behind, not the earlier speed of 2.
  EXPECT_EQ(a.speed("walk"), 0.0f);
  EXPECT_EQ(w.log().lines().size(), 1u);
}

TEST(Animation, UnknownNamesLogAndChangeNothing) {
  TestWorld w;
  Animation& a = make_player(w.world(), {walk()}, nullptr);
  a.play("walk");
  EXPECT_FALSE(a.play("dance"));
  EXPECT_FALSE(a.cross_fade("dance", 0.2f));
  EXPECT_TRUE(a.is_playing("walk"));
  EXPECT_FALSE(a.is_playing("dance"));
  EXPECT_EQ(a.normalized_time("dance"), 0.0f);
  // One line each from play() and cross_fade(). Asking is_playing() or normalized_time() about an
  // unknown clip logs nothing and gives false or 0.
  ASSERT_EQ(w.log().lines().size(), 2u);
  // The line must name both the clip and the object, which make_player calls "soldier".
  EXPECT_NE(w.log().lines()[0].find("dance"), std::string::npos);
  EXPECT_NE(w.log().lines()[0].find("soldier"), std::string::npos);
}

TEST(Animation, MessagesPlayAndStopByName) {
  TestWorld w;
  Animation& a = make_player(w.world(), {walk(), fire()}, nullptr);
  GameObject& o = a.game_object();
  // The result counts the receivers: the Animation answers, and the probe on the same object has
  // no such operation.
  EXPECT_EQ(w->send(o, Name("play"), Value("walk")), 1);
  EXPECT_TRUE(a.is_playing("walk"));
  w->send(o, Name("cross_fade"), Value("fire"));
  w.step(1);
  // The message carries no fade length, so the default applies, and one frame gives kFrame divided
  // by it.
  EXPECT_NEAR(a.weight("fire"), kFrame / a.default_fade_length, 1e-4f);
  // Sent without a clip name, it ends both the walk and the fading fire, so nothing is playing at
  // all.
  w->send(o, Name("stop"));
  EXPECT_FALSE(a.is_playing());
}

TEST(Animation, PlayAutomaticallyStartsTheDefaultClipOnlyWhenAsked) {
  for (bool automatic : {true, false}) {
    TestWorld w;
    // walk() is only the default clip and not in the list, yet it can be asked for by name.
    Animation& a = make_player(w.world(), {fire()}, walk(), automatic);
    EXPECT_EQ(a.is_playing("walk"), automatic);
    EXPECT_FALSE(a.is_playing("fire"));
  }
}

}  // namespace
}  // namespace corvane::testing
