#pragma once
#include "engine/core/Engine.h"

namespace content {

struct LevelScreens;

/// The garage: its button on the start screen and its panel, a card above the car with the
/// coins, the design and the paints, and one below with buy / drive and back.
struct GarageScreen {
    static constexpr const char* GARAGE_SCREEN_TAG = "GarageScreen";  ///< the canvas holding the GaragePanel
    static constexpr const char* GARAGE_PANEL_TAG = "GaragePanel";
    static constexpr const char* GARAGE_BUTTON_TAG = "GarageButton";

    /// The price of a garage item (game::Garage): the first look a new player can buy
    /// after about three levels, the meaner designs dearer.
    static int Price(int item);

    /// `player` is the player's car as CarFactory built it.
    static void Build(engine::Engine& e, const LevelScreens& screens, engine::GameObject& player);
};

}  // namespace content
