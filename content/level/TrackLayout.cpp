/*
 * Turns a distance along the racing line into a road piece, then into a pose on that piece's
 * straight or arc.
 */
#include "content/level/TrackLayout.h"

#include <algorithm>

#include "content/level/GridMath.h"

namespace content {

const TrackLayout::RoadPiece* TrackLayout::PieceAt(float distance) const {
    for (const RoadPiece& piece : road) {
        if (piece.endDistance <= piece.startDistance) continue;
        // Both ends count, so at a shared boundary the earlier piece wins.
        if (distance >= piece.startDistance && distance <= piece.endDistance) return &piece;
    }
    return nullptr;
}

TrackLayout::Pose TrackLayout::PoseAt(float distance, float lane) const {
    Pose pose;
    if (road.empty()) return pose;
    distance = std::clamp(distance, 0.f, endDistance);
    const RoadPiece* piece = PieceAt(distance);
    if (piece == nullptr) {
        // A distance in a gap between pieces falls back to the road's start.
        pose = road.front().start;
    } else if (IsTurn(piece->kind)) {
        // Arc length over radius is the angle in radians: 5 units at radius 10 give about 28.6
        // degrees.
        float degrees = engine::Degrees((distance - piece->startDistance) / piece->radius);
        float turn = static_cast<float>(piece->side) * degrees;
        pose.position = piece->pivot + grid::RotateYaw(piece->start.position - piece->pivot, turn);
        pose.yaw = engine::Wrap360(piece->start.yaw + turn);
    } else {
        pose.yaw = piece->start.yaw;
        pose.position =
            piece->start.position + grid::YawDirection(pose.yaw) * (distance - piece->startDistance);
    }
    // Applied after the turn, so on a right-hand arc of radius 10, lane 2 runs 8 from the pivot.
    pose.position += grid::YawRight(pose.yaw) * lane;
    return pose;
}

}  // namespace content
