#pragma once

namespace game {

/// Stand-in for the analytics SDK: starting it records the call and does nothing else.
class AnalyticsSdk {
public:
    static void Start() { ++_starts; }
    static int StartCount() { return _starts; }

private:
    static inline int _starts = 0;
};

}  // namespace game
