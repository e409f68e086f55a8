#pragma once
#include <vector>

#include "engine/ui/IconDrawing.h"
#include "engine/ui/Sprite.h"

namespace engine {
class UiSystem;
}

namespace content {

/// The `n`-th icon of the game's own (from 0).
constexpr engine::Icon GameIconNumber(int n) {
    return static_cast<engine::Icon>(static_cast<int>(engine::Icon::FirstGameIcon) + n);
}

/// The game's icons: the engine's disc and the pictures drawn in GameIcons.cpp. White
/// shapes (tinted by the image colour) except the coin, which is gold, and the hand,
/// which has a dark outline. A new icon takes the next number and a drawing there.
struct GameIcon {
    static constexpr engine::Icon None = engine::Icon::None;
    static constexpr engine::Icon Circle = engine::Icon::Circle;
    static constexpr engine::Icon Gear = GameIconNumber(0);
    static constexpr engine::Icon Restart = GameIconNumber(1);
    static constexpr engine::Icon SpeakerOn = GameIconNumber(2);
    static constexpr engine::Icon SpeakerOff = GameIconNumber(3);
    static constexpr engine::Icon VibrationOn = GameIconNumber(4);
    static constexpr engine::Icon VibrationOff = GameIconNumber(5);
    static constexpr engine::Icon Hand = GameIconNumber(6);
    static constexpr engine::Icon Coin = GameIconNumber(7);
    static constexpr engine::Icon Play = GameIconNumber(8);
    static constexpr engine::Icon Star = GameIconNumber(9);
    static constexpr engine::Icon ArrowRight = GameIconNumber(10);
    static constexpr engine::Icon Close = GameIconNumber(11);
    static constexpr engine::Icon Flag = GameIconNumber(12);
    static constexpr engine::Icon Pause = GameIconNumber(13);
    static constexpr engine::Icon ArrowLeft = GameIconNumber(14);
    static constexpr engine::Icon Car = GameIconNumber(15);
};

/// Each of the game's icons with its name and its drawing, in the order of their numbers.
const std::vector<engine::IconEntry>& GameIcons();

/// Gives `ui` the drawing of every game icon; before the first frame, so the atlas is
/// drawn once.
void AddGameIcons(engine::UiSystem& ui);

}  // namespace content
