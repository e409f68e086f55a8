#pragma once
#include <vector>

#include "content/level/LevelDesc.h"
#include "content/level/LoadError.h"
#include "content/level/TrackLayout.h"

namespace content {

/// The rules a level must keep beyond its file's syntax, checked on the description and its
/// layout (`layout` must be BuildTrackLayout(desc)). Returns every problem found, each at the
/// entry of the file it concerns; empty when the level is good.
///
/// In three rounds, each only when the one before found nothing, so one mistake does not
/// bury itself under its consequences:
///   1. turns: a radius that keeps the post off the road (at least half_width + 1), and at
///      least 45 units of straight road after every turn's exit before the next turn, the
///      finish line or a dead end;
///   2. the track does not run into itself: no two pieces that do not follow each other
///      overlap, walls included, and no post stands on another piece;
///   3. what the game needs on that track: each turn's post is in reach and the nearest one
///      over the 10 units before the turn (where the player presses); cars start on
///      straights, inside the road and apart; hints and active walls lie on straights,
///      at least 45 units past a turn's exit; a sling hint has a post to hook ahead, a push
///      hint has a bot and no hookable post.
std::vector<LoadError::Issue> CheckLevel(const LevelDesc& desc, const TrackLayout& layout);

}  // namespace content
