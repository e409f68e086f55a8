/*
 * Gathers the fixed colours that builders read by name; the pause screen, for one, takes its
 * title, Resume and Restart colours from here. Nothing is computed or stored at run time: the
 * values are compile-time constants, so a change to one reaches every place that names it after a
 * rebuild.
 */
#pragma once
#include "engine/core/Math.h"

namespace content {

/// The colours of the game world and its screens.
struct Palette {
    // Components run red, green, blue, alpha, from 0 to 1; here green leads at 0.62, about 158 of
    // 255.
    static constexpr engine::Vec4 GROUND{0.42f, 0.62f, 0.36f, 1.f};
    static constexpr engine::Vec4 ROAD{0.27f, 0.28f, 0.32f, 1.f};
    static constexpr engine::Vec4 ROAD_EDGE{0.93f, 0.93f, 0.9f, 1.f};
    static constexpr engine::Vec4 WALL{0.86f, 0.33f, 0.27f, 1.f};
    static constexpr engine::Vec4 WALL_TOP{0.97f, 0.92f, 0.86f, 1.f};
    static constexpr engine::Vec4 HAZARD{0.98f, 0.8f, 0.1f, 1.f};
    static constexpr engine::Vec4 HAZARD_DARK{0.1f, 0.1f, 0.12f, 1.f};
    static constexpr engine::Vec4 POST_IDLE{0.55f, 0.58f, 0.66f, 1.f};
    static constexpr engine::Vec4 POST_ACTIVE{0.2f, 0.95f, 0.75f, 1.f};
    static constexpr engine::Vec4 POST_BASE{0.3f, 0.32f, 0.38f, 1.f};
    static constexpr engine::Vec4 FINISH_WHITE{0.97f, 0.97f, 0.97f, 1.f};
    static constexpr engine::Vec4 FINISH_DARK{0.12f, 0.12f, 0.14f, 1.f};
    static constexpr engine::Vec4 ARCH{0.2f, 0.45f, 0.9f, 1.f};
    static constexpr engine::Vec4 PLAYER_BODY{0.98f, 0.78f, 0.12f, 1.f};  ///< no bot is yellow
    static constexpr engine::Vec4 TYRE{0.1f, 0.1f, 0.11f, 1.f};
    static constexpr engine::Vec4 RIM{0.78f, 0.8f, 0.84f, 1.f};
    static constexpr engine::Vec4 GLASS{0.2f, 0.3f, 0.42f, 1.f};
    static constexpr engine::Vec4 HOOK{0.85f, 0.88f, 0.92f, 1.f};
    static constexpr engine::Vec4 ROPE{0.15f, 0.13f, 0.12f, 1.f};
    static constexpr engine::Vec4 PLAYER_ROPE{1.f, 0.62f, 0.15f, 1.f};  ///< the player's, seen at a glance
    static constexpr engine::Vec4 PLAYER_HOOK{1.f, 0.55f, 0.12f, 1.f};
    static constexpr engine::Vec4 SKY{0.62f, 0.78f, 0.95f, 1.f};
    // Close to SKY, with no channel more than 0.08 apart, so a change to one of the two usually
    // calls for a matching change to the other.
    static constexpr engine::Vec4 FOG{0.7f, 0.8f, 0.92f, 1.f};
    static constexpr engine::Vec4 LOADING{0.07f, 0.09f, 0.15f, 1.f};  ///< the loading screen's background
    // Screens.
    static constexpr engine::Vec4 PANEL{0.08f, 0.1f, 0.16f, 0.86f};
    static constexpr engine::Vec4 ACCENT{1.f, 0.78f, 0.18f, 1.f};
    static constexpr engine::Vec4 BUTTON{0.16f, 0.62f, 0.96f, 1.f};
    static constexpr engine::Vec4 BUTTON_GO{0.22f, 0.78f, 0.36f, 1.f};
    static constexpr engine::Vec4 BUTTON_WARN{0.93f, 0.33f, 0.3f, 1.f};
    static constexpr engine::Vec4 TEXT{1.f, 1.f, 1.f, 1.f};
    // Black at 0.45 alpha: under ordinary blending, white behind it drops to 0.55.
    static constexpr engine::Vec4 DIM{0.f, 0.f, 0.f, 0.45f};
};

}  // namespace content
