// Any text handed to the level loader that it accepts builds into a whole scene: track,
// ground, scenery, posts, triggers and cars. The fuzz run holds each input to a time and
// a memory limit (scripts/fuzz.sh), so a level that loads but takes gigabytes or minutes
// to build is a finding like a crash.
#include <memory>
#include <string_view>
#include <variant>

#include "content/level/LevelLoader.h"
#include "content/level/TrackBuilder.h"
#include "content/scene/LevelScene.h"
#include "engine/runtime/Headless.h"
#include "game/core/Constants.h"
#include "tests/fuzz/FuzzTargets.h"

namespace tether::test {

int FuzzLevelScene(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto result = content::ParseLevel(text, "fuzz.toml");
    if (std::holds_alternative<content::LoadError>(result)) return 0;  // the level_loader target's part
    auto desc = std::make_shared<const content::LevelDesc>(std::get<content::LevelDesc>(std::move(result)));
    const content::TrackLayout layout = content::BuildTrackLayout(*desc);

    auto e = engine::MakeHeadlessEngine(1);
    e->Scenes().Register("Level", content::LevelSceneSteps(desc, content::CarSounds{}));
    FUZZ_CHECK(e->Scenes().Load("Level"));
    e->Frame(1.0 / 60.0);  // the load runs after the frame it was asked in
    e->Frame(1.0 / 60.0);
    FUZZ_CHECK(e->FindAllWithTag(game::Constants::Tags::GRAP_POINT).size() == layout.posts.size());
    FUZZ_CHECK(e->FindAllWithTag(game::Constants::Tags::WALL).size() >= layout.walls.size());
    FUZZ_CHECK(e->FindAllWithTag(game::Constants::Tags::BOT).size() == desc->bots.size());
    return 0;
}

}  // namespace tether::test
