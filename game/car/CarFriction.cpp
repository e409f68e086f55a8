#include "game/car/CarFriction.h"

namespace game {

// Grip is left to the physics materials; the value stays for the scenes that set it.
void CarFriction::OnCollisionStay(engine::Collider&) {}

}  // namespace game
