#pragma once
#include "content/level/PieceKinds.h"

namespace content {

/// Where a swing around a post leaves the car, and where to let go of it: the one rule the
/// built-in driver follows and the level checker judges a track by.
///
/// The car swings on the radius it had at its closest approach, so it leaves a turn about as
/// far inside or outside the exit's centre line as it came in, moved inward by the body that
/// is still yawed into the turn when it lets go: the later the release, the farther in.
/// Letting go `NEUTRAL_LEAD` degrees before the heading lines up leaves the car on the lane
/// it came in on; the middle of the window, `LEAD_MIN` before, moves it `INWARD_PER_DEGREE`
/// a degree farther in. The window runs from 45° before the exit (earlier, the heading eases
/// back to the entry) to the release that would end the car against the exit's inner wall,
/// which comes sooner the tighter the swing. The driver lets go in its middle, and never
/// later than `LEAD_MIN` before the heading lines up; before a turn the same way it aims to
/// leave `EXIT_INSIDE_SAME_WAY` inside the line instead, if that is sooner (inside this turn
/// is inside the next, whose swing would otherwise close in on its post). It never lets go
/// earlier than `LEAD_MAX` before the heading lines up.
///
/// Lanes here are offsets from a centre line toward the turn's post (positive: inside).
struct SwingPath {
    struct Turn {
        float degrees = TurnDegrees(PieceKind::Corner);  ///< the turn's TurnDegrees
        float entryInside = 0.f;  ///< how far inside the entry's centre line the swing begins
        int next = 0;             ///< the next turn: +1 the same way, -1 the other way, 0 none
        float halfWidth = 8.f;    ///< of the road
    };

    /// Degrees before the heading lines up with the exit at which the driver lets go: the
    /// middle of the window, and the earliest it ever does.
    static constexpr float LEAD_MIN = 16.f;
    static constexpr float LEAD_MAX = 38.f;
    /// Where the driver aims to leave a turn followed by one the same way.
    static constexpr float EXIT_INSIDE_SAME_WAY = 1.4f;
    /// How far inward a release moves the car per degree held longer, and the lead at which
    /// the car leaves the turn on the lane it came in on (measured on the drive).
    static constexpr float INWARD_PER_DEGREE = 0.1f;
    static constexpr float NEUTRAL_LEAD = 38.f;

    /// Degrees of swing after which the driver lets go.
    static float ReleaseTurn(const Turn& turn);
    /// Where the car then leaves the turn, inside the exit's centre line.
    static float ExitInside(const Turn& turn);
};

}  // namespace content
