/*
 * Judges frame times one window at a time: periods add up until kWindow of them are in, and their
 * mean decides whether an index moves along a list of ratios sorted densest first. A move or a pin
 * empties the window and restarts the steady count, so the next judgement gathers its frames
 * afresh.
 */
#include "engine/platform/web/PixelRatioGovernor.h"

#include <algorithm>

namespace engine {

PixelRatioGovernor::PixelRatioGovernor(double deviceRatio, double maxRatio) {
    const double top = std::max(std::min(deviceRatio, maxRatio), 0.25);
    _steps.push_back(top);
    // A top of 2 gives the steps 2, 1.5, 1; the margin drops a near twin, such as 1.5 below 1.505.
    for (double r : {1.5, 1.0})
        if (r < top - 0.01) _steps.push_back(r);
    _retryAfter.assign(_steps.size(), 0);
    _wait.assign(_steps.size(), kSteadyFrames);
}

void PixelRatioGovernor::Pin(double ratio) {
    _pinned = ratio > 0.0 ? ratio : 0.0;
    _sum = 0.0;
    _count = 0;
    _steadySince = _frame;
}

void PixelRatioGovernor::MoveTo(size_t step) {
    _step = step;
    _sum = 0.0;
    _count = 0;
    _steadySince = _frame;
}

bool PixelRatioGovernor::AddFrame(double periodMs) {
    ++_frame;
    if (_pinned > 0.0) return false;
    if (periodMs <= 0.0 || periodMs > kPauseMs) {
        // A pause says nothing about drawing: start the count again.
        _sum = 0.0;
        _count = 0;
        return false;
    }
    _sum += periodMs;
    if (++_count < kWindow) return false;
    const double mean = _sum / _count;
    _sum = 0.0;
    _count = 0;
    if (mean > kLongFrameMs) {
        _steadySince = _frame;
        if (_step + 1 >= _steps.size()) return false;
        // The step given up is tried again later, each time later than the last.
        _retryAfter[_step] = _frame + _wait[_step];
        _wait[_step] *= 2;
        MoveTo(_step + 1);
        return true;
    }
    if (mean > kSteadyFrameMs) {
        _steadySince = _frame;
        return false;
    }
    // Stepping down at frame 30 bars the denser step until 330; if it runs long again at 360,
    // until 960.
    if (_step == 0 || _frame - _steadySince < kSteadyFrames || _frame < _retryAfter[_step - 1]) return false;
    MoveTo(_step - 1);
    return true;
}

}  // namespace engine
