#pragma once
// A content rule: every place a helicopter hovers at or a humvee stops at can be seen from the
// player's eye, or a vehicle would keep shooting from where the player cannot shoot back.
// `corvane validate` runs it over every layout the mission set-up lists.
#include <string_view>
#include <vector>

#include "engine/runtime/vector.h"
#include "engine/scenes/content.h"
#include "engine/scenes/content_error.h"
#include "engine/scenes/template.h"

namespace corvane::game {

// The player's eye above the layout's player start.
inline constexpr float kEyeHeight = 1.6f;
// Where a humvee's gun sits above the ground it stops on.
inline constexpr float kHumveeGunHeight = 1.8f;
// A humvee stops this far short of its end point, at least and at most.
inline constexpr float kHumveeStopNearest = 5.0f;
inline constexpr float kHumveeStopFarthest = 14.0f;

// Checks one layout template: the line from the eye to each hover point, each humvee end point
// and the points 5 and 14 units back from it toward each start must not pass through any solid
// collider of the layout. Each error names the place and what hides it.
void check_vehicle_sight(Content& content, const Template& layout,
                         std::vector<ContentError>& errors);

// The segment from a to b crosses the triangle (its end points excluded).
bool segment_crosses_triangle(const Vec3& a, const Vec3& b, const Vec3& p0, const Vec3& p1,
                              const Vec3& p2);

}  // namespace corvane::game
