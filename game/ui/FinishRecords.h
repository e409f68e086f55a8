#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class RaceTally;

/// The records half of the finish dialog: when the dialog shows it scores the attempt
/// (its own coins, without those a lose-restart carried in), keeps it as the best when it
/// beats the stored one, pops in the stars it earned one by one, shows "NEW BEST" and the
/// breakdown of the race. The best is stored in the same frame as the finish's progress.
class FinishRecords : public engine::Component {
public:
    engine::Ref<RaceTally> _tally;
    /// Coins for one, two, three stars (rising; one to three of them); empty: no stars.
    std::vector<int> _starCoins;
    /// The star slots, one per threshold: the dim outline and the star that pops in.
    std::vector<engine::Ref<engine::GameObject>> _slots;
    std::vector<engine::Ref<engine::GameObject>> _stars;
    engine::Ref<engine::GameObject> _newBest;
    engine::Ref<engine::Text> _bestText;
    engine::Ref<engine::Text> _breakdown;
    /// Where the best lives: "Best_N" of the level played when empty (read on start).
    std::string _bestKey;
    /// The daily track's date (YYYYMMDD): its best is stored with the date beside it.
    int _dailyDate = 0;
    /// Seconds between two stars popping in, and the time one takes to grow.
    float _starInterval = 0.35f;
    float _starGrowTime = 0.3f;

    void OnStart() override;
    void OnDestroy() override;

    /// Scores the attempt, stores a new best, fills the labels and starts the stars.
    void ShowRecords();
    /// What the last ShowRecords found (tests and tools read them).
    int Stars() const { return _shownStars; }
    bool IsNewBest() const { return _isNewBest; }

private:
    engine::Routine PopStars(int count);
    int _shownStars = 0;
    bool _isNewBest = false;
};

}  // namespace game
