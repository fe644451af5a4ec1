#pragma once
// The vehicles a level needs destroyed before the mission can end. The wave spawner holds the
// lists; the mission manager, a layer below it, reads them through this.
#include <cstdint>

namespace corvane::game {

class VehicleQuotas {
 public:
  virtual int32_t humvee_quota(int32_t level) const = 0;
  virtual int32_t heli_quota(int32_t level) const = 0;

 protected:
  ~VehicleQuotas() = default;
};

}  // namespace corvane::game
