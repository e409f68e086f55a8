/*
 * Reads the system clock as fractional seconds since its epoch, or as a local date packed into one
 * integer.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

double RealClock::Now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine

namespace engine {

int LocalDateToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 127, 0 and 3 give 20270103.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

}  // namespace engine
