#include "content/scene/PostPointer.h"

#include <algorithm>
#include <cmath>

#include "content/scene/ChaseRig.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/core/GameManager.h"

namespace content {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kCell = 64;

/// Inside the arrow pointing along +u (v across), in pixels from the cell's middle.
bool InArrow(float u, float v, float grow) {
    const bool head = u >= 2.f - grow && u <= 27.f + grow && std::abs(v) <= (27.f - u) * 0.8f + grow;
    const bool shaft = u >= -24.f - grow && u <= 6.f && std::abs(v) <= 6.5f + grow;
    return head || shaft;
}

}  // namespace

std::shared_ptr<const engine::UiTexture> PostPointer::Arrows() {
    static const std::shared_ptr<const engine::UiTexture> texture = [] {
        auto t = std::make_shared<engine::UiTexture>();
        t->width = kCell * DIRECTIONS;
        t->height = kCell;
        t->channels = 4;
        t->pixels.assign(static_cast<size_t>(t->width * t->height * 4), 0);
        for (int k = 0; k < DIRECTIONS; ++k) {
            const float a = static_cast<float>(k) * 2.f * engine::kPi / DIRECTIONS;
            const float c = std::cos(a), s = std::sin(a);
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    const float px = static_cast<float>(x) + 0.5f - kCell * 0.5f;
                    const float py = static_cast<float>(y) + 0.5f - kCell * 0.5f;
                    // Turned back into the arrow's own frame (screen y runs down, so the
                    // angle turns clockwise on the screen).
                    const float u = px * c + py * s, v = -px * s + py * c;
                    uint8_t* p = &t->pixels[static_cast<size_t>(((y * t->width) + k * kCell + x) * 4)];
                    if (InArrow(u, v, 0.f)) {
                        p[0] = 255, p[1] = 236, p[2] = 120, p[3] = 255;
                    } else if (InArrow(u, v, 3.5f)) {
                        p[0] = 25, p[1] = 22, p[2] = 30, p[3] = 220;
                    }
                }
        }
        return std::shared_ptr<const engine::UiTexture>(t);
    }();
    return texture;
}

void PostPointer::OnLateUpdate() {
    const game::GameManager* gm = game::GameManager::Instance;
    const engine::Camera* cam = engine::Camera::Main(GetEngine());
    const int next = rig ? rig->NextPost() : -1;
    // Not during a swing: the cues of the swing itself are what counts then.
    bool show = gm && (gm->isGamePlaying || gm->isHintEnable) && cam && next >= 0 && arrow && image &&
                !rig->Slinging();
    Vec2 screen{540.f, 960.f};
    if (auto* input = GetEngine().FindSystem<engine::Input>(); input && input->ScreenSize().y > 0.f)
        screen = input->ScreenSize();
    Vec2 where{0.f};
    if (show) {
        const Vec3 p =
            cam->WorldToScreenPoint(rig->corners[static_cast<size_t>(next)].post + Vec3(0, 3.f, 0), screen);
        where = {p.x / screen.x, p.y / screen.y};
        const bool onScreen =
            p.z > 0.f && where.x >= 0.f && where.x <= 1.f && where.y >= 0.f && where.y <= 1.f;
        show = !onScreen;
        // Behind the lens the projection comes out mirrored.
        if (p.z <= 0.f) where = Vec2(1.f) - where;
    }
    if (arrow) arrow->SetActive(show);
    if (!show) return;
    // From the middle of the screen toward the post, stopped at the edge (in pixels, so the
    // direction is the one seen).
    Vec2 d = (where - Vec2(0.5f)) * screen;
    if (glm::length(d) < 1e-3f) d = {0.f, -1.f};
    const Vec2 half = screen * 0.5f - Vec2(inset * screen.x);
    const float k =
        std::min(half.x / std::max(std::abs(d.x), 1e-3f), half.y / std::max(std::abs(d.y), 1e-3f));
    Vec2 at = (screen * 0.5f + d * k) / screen;
    at.y = std::clamp(at.y, 0.2f, 0.93f);  // below the HUD
    auto* rect = arrow->GetComponent<engine::UiRect>();
    if (rect) rect->anchorMin = rect->anchorMax = at;
    const float angle = std::atan2(d.y, d.x);
    int index = static_cast<int>(std::lround(angle / (2.f * engine::kPi) * DIRECTIONS));
    index = ((index % DIRECTIONS) + DIRECTIONS) % DIRECTIONS;
    const float w = 1.f / DIRECTIONS;
    image->sprite.uvRect = {w * static_cast<float>(index), 0.f, w * static_cast<float>(index + 1), 1.f};
}

}  // namespace content
