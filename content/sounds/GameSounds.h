#pragma once
#include "engine/audio/AudioClip.h"

namespace content {

/// The game's eight clips. No sound files ship with the game: every clip is composed
/// from the engine's synthesiser once at start-up, and the same every run.
struct GameSounds {
    engine::AudioClipPtr engine;     ///< loop; the car audio raises its pitch from 0.7 to 2.6
    engine::AudioClipPtr drift;      ///< loop; tyre screech while swinging round a post
    engine::AudioClipPtr brake;      ///< once at the finish
    engine::AudioClipPtr explosion;  ///< a crash
    engine::AudioClipPtr hit;        ///< the player's hook striking a bot
    engine::AudioClipPtr music;      ///< loop; quiet background music of the menus
    engine::AudioClipPtr win;        ///< jingle as the finish dialog shows
    engine::AudioClipPtr click;      ///< interface buttons
};

/// Renders all eight clips: about 50 ms of work in an optimised build; call it once, in Boot.
/// Each clip is named after its field ("engine", "drift", ...).
GameSounds ComposeGameSounds();

}  // namespace content
