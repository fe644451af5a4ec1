#pragma once
// Keyboard shortcuts the game reads beside its touch controls.

namespace corvane::game {

// The Delete key went down in this frame.
bool delete_key_pressed();

}  // namespace corvane::game
