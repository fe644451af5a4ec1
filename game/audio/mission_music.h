#pragma once
// The mission's music on the object tagged "ingame_music": the scene's clip (calm) from the
// first frame; "change_music" 1 restarts the calm clip, any other number the combat clip, from
// the beginning. The source follows the music volume every frame, so a change is heard at once.
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/registry.h"

namespace corvane {
class AudioSource;
}

namespace corvane::game {

enum class MusicTrack : int32_t { Calm = 1, Combat = 2 };

class MissionMusic : public Component {
  CORVANE_COMPONENT_AS(MissionMusic, "ingame_music")
 public:
  static void describe(ComponentDescriber<MissionMusic>& d);

  // Authored: content fields, in registration order.
  AssetRef<AudioClip> clip1;  // calm
  AssetRef<AudioClip> clip2;  // combat

  void change_music(int32_t track);

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  Ref<AudioSource> source_;
};

}  // namespace corvane::game
