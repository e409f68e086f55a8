#pragma once
#include <vector>

#include "content/sounds/CarSounds.h"
#include "engine/audio/AudioClip.h"

namespace content {

/// The game's eight clips, and the scene's own cheer at the finish line. No sound files
/// ship with the game: every clip is composed from the engine's synthesiser, the same
/// every run, and brought to the loudness of Loudness.h. A clip knows its length before
/// it is composed, and is composed when its samples are first asked for, so a silent run
/// (headless, offscreen, not recording) never pays for sounds no one hears.
struct GameSounds {
    engine::AudioClipPtr engine;   ///< loop; the car audio raises its pitch from 0.7 to 2.6
    engine::AudioClipPtr drift;    ///< loop; tyre screech while swinging round a post
    engine::AudioClipPtr brake;    ///< once at the finish
    engine::AudioClipPtr explode;  ///< a crash
    engine::AudioClipPtr hit;      ///< the player's hook striking a bot
    engine::AudioClipPtr music;    ///< loop; quiet background music of the menus
    engine::AudioClipPtr win;      ///< jingle as the finish dialog shows
    engine::AudioClipPtr click;    ///< interface buttons
    engine::AudioClipPtr cheer;    ///< whoosh, confetti and crowd between the finish and the jingle
};

/// The clips a car plays, taken from the game's own.
CarSounds CarSoundsOf(const GameSounds& sounds);

/// Every clip, in the order of the fields: for whatever treats them all alike.
std::vector<engine::AudioClipPtr> AllClips(const GameSounds& sounds);

/// Renders all the clips, spread over a few threads where there are threads; returns
/// when every clip is done. Each clip is named after its field ("engine", "drift", ...).
GameSounds ComposeGameSounds();

/// Starts composing the clips of this process on worker threads and returns at once, so
/// the work runs while the window and the renderer start: for runs that are heard or
/// recorded. Later calls do nothing. Without threads (the browser build) it composes the
/// clips here and now.
void StartComposingGameSounds();

/// The clips every engine of this process shares. Waits for the workers
/// StartComposingGameSounds began; without that call the clips compose themselves when
/// their samples are first read. The clips live until the process ends.
const GameSounds& SharedGameSounds();

}  // namespace content
