#pragma once
#include <functional>

namespace engine {

/// The wall clock: seconds that can be added and compared. Play uses the real clock;
/// headless runs and tests use one that follows the engine's unscaled time, so runs repeat.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds on the wall clock (an arbitrary but fixed origin).
    virtual double Now() const = 0;
};

/// Today's date on the local calendar, written YYYYMMDD (20270103).
int LocalDateToday();

class RealClock final : public Clock {
public:
    double Now() const override;
};

/// A clock driven by a function (for example the engine's real time, or a test's value).
class FunctionClock final : public Clock {
public:
    explicit FunctionClock(std::function<double()> now) : _now(std::move(now)) {}
    double Now() const override { return _now(); }

private:
    std::function<double()> _now;
};

}  // namespace engine
