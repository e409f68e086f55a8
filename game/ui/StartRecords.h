#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

/// The records on the start screen: the stars of the level's best and the best itself.
class StartRecords : public engine::Component {
public:
    std::vector<int> _starCoins;
    /// One image per star slot; lit for the stars the best has earned.
    std::vector<engine::Ref<engine::Image>> _stars;
    engine::Ref<engine::Text> _bestText;
    /// "Best_N" of the level played when empty (read on start).
    std::string _bestKey;
    int _dailyDate = 0;

    void OnStart() override;
    /// Writes the labels again (the garage calls it when it closes).
    void Refresh();
    int Stars() const { return _lit; }

private:
    int _lit = 0;
};

}  // namespace game
