#pragma once
#include <memory>
#include <vector>

#include "content/level/LevelDesc.h"
#include "content/level/TrackLayout.h"
#include "content/scene/CarFactory.h"
#include "content/scene/CornerInfo.h"
#include "engine/core/SceneManager.h"

namespace content {

/// Turns a checked level into the builder steps of its scene: the track (ground, road,
/// walls), the track objects (posts, waypoints, hints, active walls, finish), then the
/// screens and the cars. Each step is one frame of an asynchronous load.
/// `dailyDate` (YYYYMMDD) makes it the daily track's scene: its own finish and records, and
/// no way to another daily track from its start screen.
std::vector<engine::SceneStep> LevelSceneSteps(std::shared_ptr<const LevelDesc> desc, const CarSounds& sounds,
                                               int dailyDate = 0);

/// A grapple post with its foot at `position`: tagged "GrapPoint", on the posts' layer,
/// with its collider, its mesh and the GrapPoint component switching its look.
engine::GameObject& BuildGrapPost(engine::Engine& e, const engine::Vec3& position);

/// Where the scene builder put the corners, for the autopilot and the camera rig, in the
/// order the track meets them.
std::vector<CornerInfo> CornersOf(const LevelDesc& desc, const TrackLayout& layout);

}  // namespace content
