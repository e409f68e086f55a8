#pragma once
#include "engine/audio/Signal.h"

/// The sounds of the finish line.
namespace content {

/// Length in seconds, known without composing (see CarSounds.h): the wait between the
/// crossing and the win jingle (twice the finish animation), with a tail under it.
inline constexpr float kCheerSeconds = 3.2f;

/// The crossing of the finish line: a whoosh as the car bursts through, the confetti
/// cannons popping, and a crowd that cheers up and then settles as the jingle comes in.
engine::Signal ComposeFinishCheer();

}  // namespace content
