#pragma once
// Where a watched reward video pays out in a mission. The mission HUD implements it; the ad
// scheduler, a layer below the mission, calls it once the host reports the video done.
namespace corvane::game {

class VideoReward {
 public:
  virtual void reward_video_add_coins() = 0;

 protected:
  ~VideoReward() = default;
};

}  // namespace corvane::game
