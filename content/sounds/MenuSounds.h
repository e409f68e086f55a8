#pragma once
#include "engine/audio/Signal.h"

/// The sounds of the menus and screens.
namespace content {

/// Sample rate of the music: half the usual rate is plenty for a tune played quietly
/// under the menus, and it halves the work at start-up.
inline constexpr int kMusicRate = 22050;

/// The clips' lengths in seconds, known without composing them (see CarSounds.h).
inline constexpr float kMusicSeconds = 32.f;  // sixteen bars of four at 120 beats a minute
inline constexpr float kWinSeconds = 2.25f;   // six beats at 160
inline constexpr float kClickSeconds = 0.06f;

/// A 32-second loop at 120 beats a minute in C major: lead, bass, off-beat chords and
/// drums, at kMusicRate. Joins without a click.
engine::Signal ComposeMenuMusic();
/// A rising arpeggio landing on a held chord, about 2.2 s.
engine::Signal ComposeWinJingle();
/// A soft tick for the interface buttons, 60 ms.
engine::Signal ComposeClick();

}  // namespace content
