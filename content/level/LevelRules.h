#pragma once
#include <cstddef>

#include "engine/core/Math.h"

namespace content {

/// The numbers a level file is held to, the sizes of what the track builder places and
/// where a scripted finger presses. Distances are world units; the car drives at about 18
/// units per second.
struct LevelRules {
    /// Values a level file may leave out.
    struct Defaults {
        static constexpr float RADIUS = 12.f;
        static constexpr float HALF_WIDTH = 7.f;
        /// The player's and the bots' `_distanceForGrapPoint` (`reach` of [player] and [bots]).
        static constexpr float REACH = 28.f;
        /// `BotMovement._rotationAngle`, radians of wheel spin per physics step.
        static constexpr float BOT_WHEEL_SPIN = 80.f;
        /// The drift points popup's `_disableTime`, seconds.
        static constexpr float POPUP_HIDE_TIME = 2.f;
        /// Straight road behind the finish line, so cars can coast to a stop.
        static constexpr float RUNOUT = 40.f;
        static constexpr float PLAYER_DISTANCE = 6.f;
    };

    /// What a level file may ask for.
    struct Limits {
        static constexpr float RADIUS_MIN = 8.f;
        static constexpr float RADIUS_MAX = 20.f;
        static constexpr float HALF_WIDTH_MIN = 5.f;
        static constexpr float HALF_WIDTH_MAX = 10.f;
        static constexpr float REACH_MIN = 15.f;
        static constexpr float REACH_MAX = 40.f;
        static constexpr float STRAIGHT_MIN = 1.f;
        static constexpr float STRAIGHT_MAX = 2000.f;
        static constexpr float RUNOUT_MIN = 20.f;
        static constexpr float RUNOUT_MAX = 200.f;
        static constexpr float WHEEL_SPIN_MAX = 200.f;
        static constexpr float POPUP_HIDE_TIME_MIN = 0.2f;
        static constexpr float POPUP_HIDE_TIME_MAX = 10.f;
        /// Bound on coordinates and offsets, so every sum stays far inside float precision.
        static constexpr float COORDINATE_MAX = 100000.f;
        static constexpr int MAX_PIECES = 200;
        /// Racing line from the start to the end of the run-out, turns included: under four
        /// minutes at racing speed, inside the 300 s a headless run allows one level, and
        /// small enough that any accepted level is built in well under a second.
        static constexpr float TRACK_LENGTH_MAX = 4000.f;
        /// Largest level file read, in bytes (the shipped ones are a few KiB).
        static constexpr size_t MAX_FILE_BYTES = 1u << 20;
        /// Deepest nesting of tables and arrays, and most parts of one dotted key or table
        /// name, that a level file may use (the six levels nest 2 deep, with no dotted keys).
        static constexpr int MAX_NESTING = 16;
        static constexpr int MAX_BOTS = 6;
        static constexpr int MAX_HINTS = 16;
        static constexpr int STAR_COINS_MAX = 1000000;
        static constexpr int MAX_ACTIVE_WALLS = 32;
        /// Straight road every corner exit needs: a bot ends its drift only when nothing lies
        /// 40 units ahead, and its look-ahead also sees triggers.
        static constexpr float EXIT_CLEARANCE = 45.f;
        /// Stretch of road before a corner over which its own post must be the nearest one
        /// in reach: the player presses somewhere in here.
        static constexpr float PRESS_WINDOW = 10.f;
        /// A car's start must keep its centre this far from the walls.
        static constexpr float CAR_WALL_MARGIN = 1.5f;
        /// A car's start must keep its centre this far from the wall behind the start.
        static constexpr float CAR_BACK_MARGIN = 3.f;
        /// Least distance between two cars' start positions.
        static constexpr float CAR_SPACING = 5.f;
        /// Least radius of a swing, the post's offset from the line less the lane the car
        /// comes in on: nearer, the body yaws round so fast that only a sliver of presses
        /// and releases gets through.
        static constexpr float SWING_RADIUS_MIN = 9.f;
        /// Road a swing keeps clear of a turn's outer wall, and the lane a turn leaves the car
        /// on of the exit's walls (the car is still sliding sideways as it straightens).
        static constexpr float SWING_WALL_MARGIN = 1.5f;
        static constexpr float EXIT_WALL_MARGIN = 2.5f;
        /// How far short of a hint trigger's middle the car's centre stands when the hint
        /// pauses the race, at most and at least (its nose is in the trigger by then).
        static constexpr float HINT_STOP_SHORT_MAX = 3.f;
        static constexpr float HINT_STOP_SHORT_MIN = 1.5f;
        /// How far the car may stray either side of the lane the checker expects it in.
        static constexpr float LANE_TOLERANCE = 1.f;
        /// Speeds of the player's car and of the bots from the start, units per second: a push
        /// hint before the first turn finds each bot where these speeds put it.
        static constexpr float PLAYER_SPEED = 18.f;
        static constexpr float BOT_SPEED = 17.f;
        /// Where a sideways throw catches a bot: its centre at most this far ahead of or behind
        /// the car's centre, and between these distances to the side (the hook flies out to
        /// a fifth of the reach: reach / 4.5).
        static constexpr float FLING_AHEAD = 2.5f;
        static constexpr float FLING_ASIDE_MIN = 1.f;
        static constexpr float FLING_ASIDE_BEYOND = 1.f;  ///< beyond the hook's farthest point
    };

    /// Sizes of the objects the track builder places.
    struct Sizes {
        static constexpr float WALL_THICKNESS = 1.f;
        static constexpr float WALL_HEIGHT = 2.f;
        /// A grapple post: the radius of its collider and of the knob on top, and the height
        /// of its pole. The scene builds posts this size, and the checks keep them off the road.
        static constexpr float POST_RADIUS = 0.8f;
        static constexpr float POST_HEIGHT = 5.5f;
        static constexpr float TRIGGER_HEIGHT = 3.f;
        static constexpr float TRIGGER_DEPTH = 1.f;
        static constexpr float FINISH_HEIGHT = 4.f;
        static constexpr float FINISH_DEPTH = 2.f;
        static constexpr float ACTIVE_WALL_DEPTH = 1.f;
        /// Confetti emitters stand this far outside the walls beside the finish line.
        static constexpr float CRACKER_GAP = 1.5f;
        static constexpr float GROUND_MARGIN = 20.f;
        static constexpr float GROUND_THICKNESS = 1.f;
        /// Angle between two samples of a corner on the racing line, degrees.
        static constexpr float ARC_STEP = 5.f;
    };

    /// Where the built-in driver and scripted presses put their finger, as fractions of the
    /// screen: inside the left or the right touch zone, low on the screen.
    struct PressPoints {
        static constexpr float LEFT_X = 0.2f;
        static constexpr float RIGHT_X = 0.8f;
        static constexpr float Y = 0.75f;

        /// The press point of one side on a screen of `size` (pixels).
        static engine::Vec2 At(const engine::Vec2& size, bool right) {
            return {size.x * (right ? RIGHT_X : LEFT_X), size.y * Y};
        }
    };
};

}  // namespace content
