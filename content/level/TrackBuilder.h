#pragma once
#include "content/level/LevelDesc.h"
#include "content/level/TrackLayout.h"

namespace content {

/// Computes the geometry of a level: racing line, road, walls, posts, waypoints, triggers,
/// finish and starts (see TrackLayout for what each becomes in the scene).
///
/// Corner rules the geometry follows: a car swings at a fixed rate on the radius it had at
/// its closest approach to the post, so the post stands at the inner corner at `radius`
/// from the racing lines of both straights (for a u-turn at the centre of the half circle,
/// the two straights 2 × radius apart), and the racing line through a corner is the arc of
/// that radius around it. Walls stand at the road's half width from the racing line
/// everywhere: the outer walls of a turn close the square around its arc (r + half width
/// from the post), a corner's inside is cut by one slanted wall along the chord between
/// the straights' inner walls, a u-turn's by the end of the median the post stands in;
/// every joint overlaps, so no car slips through.
///
/// Meant for a description that passed the level checks (ParseLevel runs them); any other
/// description still gives a finite layout, though not necessarily a playable one.
TrackLayout BuildTrackLayout(const LevelDesc& desc);

}  // namespace content
