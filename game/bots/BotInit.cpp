#include "game/bots/BotInit.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "game/core/GameManager.h"

namespace game {

void BotInit::OnCreate() {
    SpawnModel();
}

void BotInit::SpawnModel() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !_carParent) return;
    engine::Random& random = GetEngine().GetRandom();

    bool hard = random.Range(0, 100) < gm->difficultyPercent;
    const std::vector<engine::Template>* pool = hard ? &gm->hardCarsPool : &gm->simpleCarsPool;
    // A level must never show a bot without a body, so an empty pool borrows from the other.
    if (pool->empty()) pool = hard ? &gm->simpleCarsPool : &gm->hardCarsPool;
    if (pool->empty()) return;

    const engine::Template& model = (*pool)[random.Range(0, static_cast<int>(pool->size()))];
    if (!model) return;
    engine::GameObject& copy = GetEngine().Instantiate(model);
    copy.transform.SetParent(&_carParent->transform, false);
    copy.transform.SetLocalPosition(engine::Vec3(0.f));
}

}  // namespace game
