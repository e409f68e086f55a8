#include "content/level/SwingPath.h"

#include <algorithm>

#include "content/level/LevelRules.h"

namespace content {

float SwingPath::ReleaseTurn(const Turn& turn) {
    const float neutral = turn.degrees - NEUTRAL_LEAD;
    const float middle = turn.degrees - LEAD_MIN;
    const float earliest = turn.degrees - LEAD_MAX;
    const float wall = turn.halfWidth - LevelRules::Limits::EXIT_WALL_MARGIN;
    // The window runs from where the heading would ease back to the entry (45° before the
    // exit) to where the car would end against the exit's inner wall: aim at its middle.
    const float late = neutral + (wall - turn.entryInside) / INWARD_PER_DEGREE;
    float aim = 0.5f * (turn.degrees - 45.f + late);
    if (turn.next > 0)
        aim = std::min(aim, neutral + (EXIT_INSIDE_SAME_WAY - turn.entryInside) / INWARD_PER_DEGREE);
    return std::clamp(aim, earliest, middle);
}

float SwingPath::ExitInside(const Turn& turn) {
    return turn.entryInside + (ReleaseTurn(turn) - (turn.degrees - NEUTRAL_LEAD)) * INWARD_PER_DEGREE;
}

}  // namespace content
