#pragma once
#include <map>
#include <set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"

namespace engine {

class WebCanvas;

/// The browser's device layer, over emscripten's html5 events: fingers on the canvas
/// (by id), the mouse as pointer -1 while a button is held, ←/→ and A/D, Esc and F11
/// go into engine::Input at the start of the next frame, in the order they came; the
/// page hidden or shown goes to NotifyVisibility at once; Vibrate() asks the browser
/// (navigator.vibrate) where it can. It keeps the Input's screen size at the canvas's
/// drawing buffer (and its safe area) and copies the settings file to the browser's storage after each
/// write of the SettingsStore, and when the page is hidden (a closed tab, a reload).
///
/// Add it after creating the canvas, before engine::Input and the systems that read input.
class WebPlatform : public Platform {
public:
    /// `canvas` must outlive this system. Registers the page callbacks; the destructor
    /// removes them.
    explicit WebPlatform(WebCanvas* canvas);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    void BeginFrame(Engine& engine) override;
    void Vibrate() override;
    /// Whether the game shows: the page is visible and nothing of the page covers it.
    bool Visible() const { return _visible; }
    /// The page covers the game with a screen of its own (a "turn your phone" notice):
    /// the game is treated as hidden, paused with its fingers lifted, until uncovered.
    void SetCovered(bool covered);
    WebCanvas* Canvas() const { return _canvas; }

private:
    struct Callbacks;
    friend struct Callbacks;

    void Touch(long touchId, PointerEvent::Phase phase, Vec2 css);
    void Mouse(PointerEvent::Phase phase, Vec2 css);
    void Key(InputKey key, bool down);
    void SetVisible(bool visible);
    void ShowIfUncovered();
    void ReleaseAll();
    void SaveSettings(bool flushFirst);
    int FingerSlot(long touchId, bool allocate);
    Vec2 ToPixels(Vec2 css) const;

    WebCanvas* _canvas;
    Engine* _engine = nullptr;  // known from the first frame on
    std::vector<PointerEvent> _pointers;
    std::vector<KeyEvent> _keys;
    std::map<long, int> _fingers;  // browser touch id → pointer id
    std::map<int, Vec2> _held;     // pointers down, with their last position
    std::set<InputKey> _keysDown;
    bool _visible = true;
    bool _pageVisible = true;
    bool _covered = false;
    bool _mouseDown = false;
    int _savedWrites = 0;
};

}  // namespace engine
