#include "content/sounds/GameSounds.h"

#include "content/sounds/CarSounds.h"
#include "content/sounds/MenuSounds.h"

namespace content {

GameSounds ComposeGameSounds() {
    GameSounds s;
    s.engine = ComposeEngineLoop().ToClip("engine");
    s.drift = ComposeDriftLoop().ToClip("drift");
    s.brake = ComposeBrake().ToClip("brake");
    s.explosion = ComposeExplosion().ToClip("explosion");
    s.hit = ComposeHit().ToClip("hit");
    s.music = ComposeMenuMusic().ToClip("music");
    s.win = ComposeWinJingle().ToClip("win");
    s.click = ComposeClick().ToClip("click");
    return s;
}

}  // namespace content
