/*
 * Makes the two ready-made choices by starting from the all-null defaults and changing what
 * differs.
 */
#include "engine/runtime/BackendChoice.h"

namespace engine {

namespace {

// An empty path picks Memory and any other picks File, so neither factory yields the File without
// a path that EngineAssembler refuses.
void ChooseStore(BackendChoice& choice, const std::string& settingsPath) {
    choice.store = settingsPath.empty() ? BackendChoice::Store::Memory : BackendChoice::Store::File;
    choice.settingsPath = settingsPath;
}

}  // namespace

BackendChoice BackendChoice::Headless(const std::string& settingsPath) {
    BackendChoice choice;
    ChooseStore(choice, settingsPath);
    return choice;
}

BackendChoice BackendChoice::Windowed(bool offscreen, const std::string& settingsPath) {
    BackendChoice choice;
    choice.window = kBuildWindow;
    choice.offscreen = offscreen;
    choice.render = Render::Gles;
    choice.audio = Audio::Device;  // an offscreen window is heard by no one: see EngineAssembler
    ChooseStore(choice, settingsPath);
    return choice;
}

}  // namespace engine
