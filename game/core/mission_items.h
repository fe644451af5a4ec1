#pragma once
// The mission's consumables as the HUD and the mission starter use them: the player's item
// controller implements it, a layer above the mission that drives it.
namespace corvane::game {

class MissionItems {
 public:
  // Re-reads the counts from the store and shows them.
  virtual void calculate_variable_values() = 0;
  virtual void call_air_strike() = 0;
  virtual void use_med_kit() = 0;

 protected:
  ~MissionItems() = default;
};

}  // namespace corvane::game
