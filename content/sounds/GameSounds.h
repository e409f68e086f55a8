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

/// Renders all eight clips, spread over a few threads where there are threads; returns
/// when every clip is done. Each clip is named after its field ("engine", "drift", ...).
GameSounds ComposeGameSounds();

/// Starts composing the clips of this process on worker threads and returns at once, so
/// the work runs while the window and the renderer start. Call it as early as possible;
/// later calls do nothing. Without threads (the browser build) it does nothing and
/// SharedGameSounds composes the clips when first asked.
void StartComposingGameSounds();

/// The clips every engine of this process shares, composed once. Waits for the workers
/// StartComposingGameSounds began, or composes the clips now if it was never called. The
/// clips live until the process ends.
const GameSounds& SharedGameSounds();

}  // namespace content
