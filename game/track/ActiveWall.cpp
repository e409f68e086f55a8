/*
 * Retags its object as a wall after a two-second wait in a coroutine.
 */
#include "game/track/ActiveWall.h"

#include "engine/core/GameObject.h"
#include "game/core/Constants.h"

namespace game {

engine::Routine ActiveWall::TurnOnWall() {
    co_await engine::Wait(2.f);
    Object().SetTag(Constants::Tags::WALL);
}

}  // namespace game
