/*
 * Reads the system clock as fractional seconds, so changing system time shifts it.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace engine {

double RealClock::Now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
