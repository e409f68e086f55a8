#pragma once

namespace content {

/// Where a swing around a post leaves the car, and where to let go of it: the one rule the
/// built-in driver follows and the level checker judges a track by.
///
/// The car swings on the radius it had at its closest approach, so it leaves a turn about as
/// far inside or outside the exit's centre line as it came in, moved inward by the body that
/// is still yawed into the turn when it lets go: the later the release, the farther in. The
/// driver lets go so as to end `EXIT_INSIDE` inside the line, which on turns that alternate
/// puts it as far outside on the next one, but never earlier than `LEAD_MAX` nor later than
/// `LEAD_MIN` degrees before the heading lines up. Letting go at `LEAD_MAX` leaves the car on
/// the lane it came in on, so turns the same way in a row keep it where the first one left it.
///
/// Lanes here are offsets from a centre line toward the turn's post (positive: inside).
struct SwingPath {
    /// Degrees before the heading lines up with the exit at which the driver lets go at the
    /// latest and at the earliest.
    static constexpr float LEAD_MIN = 24.f;
    static constexpr float LEAD_MAX = 38.f;
    /// Where the driver aims to leave a turn, inside the exit's centre line.
    static constexpr float EXIT_INSIDE = 1.4f;
    /// How far inward a release moves the car per degree of swing held longer, and the lead
    /// at which the car leaves the turn on the lane it came in on (measured on the drive).
    static constexpr float INWARD_PER_DEGREE = 0.1f;
    static constexpr float NEUTRAL_LEAD = 38.f;

    /// Degrees of swing after which the driver lets go of a turn of `degrees` entered
    /// `entryInside` units inside the entry's centre line.
    static float ReleaseTurn(float degrees, float entryInside);
    /// Where the car then leaves the turn, inside the exit's centre line.
    static float ExitInside(float degrees, float entryInside);
};

}  // namespace content
