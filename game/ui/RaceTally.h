#pragma once
#include "engine/core/Component.h"

namespace game {

/// Counts what the finish dialog tells of a race: good and poor drifts (from the hub's
/// drift events, through handlers of its own), bots the player's hook flung into walls
/// and the race time (from the game's state), and the coins a lose-restart carried in.
/// Reads only; nothing it does reaches the race.
class RaceTally : public engine::Component {
public:
    int goodDrifts = 0;
    int poorDrifts = 0;

    void OnCreate() override;
    void OnStart() override;
    /// Notes the start of the race and its finish, in game time.
    void OnUpdate() override;
    void OnDestroy() override;

    /// Coins of this attempt alone: earnedCoins less what the lose-restart carried in.
    int AttemptCoins() const;
    /// Bots that the player's hook pushed and that died afterwards.
    int FlungBots() const;
    /// Game seconds from the start press to the finish (or to now, before it).
    double RaceSeconds() const;

private:
    void OnGoodDrift() { ++goodDrifts; }
    void OnPoorDrift() { ++poorDrifts; }
    int _carriedCoins = 0;
    double _startTime = -1.0;
    double _finishTime = -1.0;
};

}  // namespace game
