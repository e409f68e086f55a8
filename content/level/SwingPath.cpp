#include "content/level/SwingPath.h"

#include <algorithm>

namespace content {

float SwingPath::ReleaseTurn(float degrees, float entryInside) {
    const float neutral = degrees - NEUTRAL_LEAD;
    const float wanted = neutral + (EXIT_INSIDE - entryInside) / INWARD_PER_DEGREE;
    return std::clamp(wanted, degrees - LEAD_MAX, degrees - LEAD_MIN);
}

float SwingPath::ExitInside(float degrees, float entryInside) {
    const float turned = ReleaseTurn(degrees, entryInside);
    return entryInside + (turned - (degrees - NEUTRAL_LEAD)) * INWARD_PER_DEGREE;
}

}  // namespace content
