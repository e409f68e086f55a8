/*
 * Checks how browser key codes map to the game's keys: a known code returns true and sets the key,
 * while any other code tried here returns false.
 */
#include "engine/platform/web/WebKeys.h"

#include <gtest/gtest.h>

namespace {

using engine::InputKey;
using engine::WebKeys;

TEST(WebKeys, PhysicalCodesPressTheSameZonesAsTheDesktop) {
    struct Case {
        const char* code;
        InputKey key;
    };
    const Case cases[] = {
        {"ArrowLeft", InputKey::Left}, {"KeyA", InputKey::Left},      {"ArrowRight", InputKey::Right},
        {"KeyD", InputKey::Right},     {"Escape", InputKey::Back},    {"F11", InputKey::Fullscreen},
        {"KeyP", InputKey::Pause},     {"Enter", InputKey::Confirm},  {"NumpadEnter", InputKey::Confirm},
        {"Space", InputKey::Confirm},  {"KeyR", InputKey::Restart},   {"ArrowUp", InputKey::Up},
        {"KeyW", InputKey::Up},        {"ArrowDown", InputKey::Down}, {"KeyS", InputKey::Down},
        {"KeyG", InputKey::Garage},    {"KeyT", InputKey::Daily},
    };
    for (const Case& c : cases) {
        // Starts from a key other than the expected one, Right for the codes of Left and Left for
        // the rest, so a KeyFor that returns true without writing the key fails.
        InputKey key = c.key == InputKey::Left ? InputKey::Right : InputKey::Left;
        EXPECT_TRUE(WebKeys::KeyFor(c.code, key)) << c.code;
        EXPECT_EQ(key, c.key) << c.code;
    }
}

TEST(WebKeys, OtherCodesAndLettersAreNotKeys) {
    // "a" is what KeyboardEvent.key says; the code names the key's place, never its letter.
    for (const char* code : {"a", "KeyQ", "Tab", "arrowleft", "", "ArrowLeftX"}) {
        // Back must survive a failed lookup. The match is exact: "arrowleft" differs only in case,
        // and "ArrowLeftX" merely begins with a known code.
        InputKey key = InputKey::Back;
        EXPECT_FALSE(WebKeys::KeyFor(code, key)) << code;
        EXPECT_EQ(key, InputKey::Back) << code;
    }
    InputKey key = InputKey::Back;
    EXPECT_FALSE(WebKeys::KeyFor(nullptr, key));
}

}  // namespace
