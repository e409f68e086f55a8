#pragma once
#include <string>
#include <vector>

#include "tests/e2e/JsonValue.h"

namespace tether::test {

/// A flight-recorder file read back: one parsed JSON object per physics step.
class Trace {
public:
    /// Reads `path`; a line that is not JSON leaves `error` naming it and stops the read.
    static Trace Load(const std::string& path);

    std::vector<JsonValue> lines;
    std::string error;

    /// Every hub event of the run, in the order raised.
    std::vector<std::string> Events() const;
    /// How often the event `name` was raised.
    int Count(const std::string& name) const;
    /// The farthest any one bot got from where it was first recorded, in world units.
    double LongestBotTravel() const;
    /// Steps in which at least one bot was slinging.
    int StepsWithABotSlinging() const;
};

}  // namespace tether::test
