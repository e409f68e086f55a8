// The real renderer through SDL's offscreen driver: no X server, no window on screen.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/MeshFilter.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gles/GlRenderBackend.h"
#include "tests/render/RenderDemo.h"

// Mesa's GL driver keeps a few KB it never frees; that is not ours to report.
extern "C" const char* __asan_default_options() {
    // AddressSanitizer calls this function by name at start-up and reads its settings from the
    // result. It turns off leak checking for the whole test program, not just for the driver; its
    // other checks stay on.
    return "detect_leaks=0";
}

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

// Pixels are stored row by row from the top, four bytes each, and alpha is dropped. In a picture
// 120 wide, (60, 100) starts at byte (100 * 120 + 60) * 4 = 48240. x and y must lie inside the
// image.
Rgb PixelAt(const CapturedImage& image, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// Each test gets an offscreen 120 x 200 window with a GL context and an engine drawing into it.
// Tests build a scene, call Draw and compare single pixels. StartEngine may be called again within
// a test to start over with an empty scene in the same window.
class GlRender : public ::testing::Test {
protected:
    void SetUp() override {
        // This has to be set before the window is created, because SDL picks its video driver when
        // its video part starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlWindow::Options options;
        options.offscreen = true;
        options.width = 120;
        options.height = 200;
        window = SdlWindow::Create(options);
        ASSERT_TRUE(window) << "no offscreen GL context";
        StartEngine(false);
    }
    /// A fresh engine with a GL renderer and a camera at z = -6 looking along +z.
    void StartEngine(bool ownTarget) {
        // The old engine and its renderer go first, while the context they draw with still exists.
        // Pointers into the old engine, such as render, glBackend and camera, are set anew below.
        engine.reset();
        GlRenderBackend::Options gl;
        gl.getProcAddress = &SdlWindow::GetProcAddress;
        // The callback holds a plain pointer to the window, so the window must outlive the backend
        // that calls it.
        gl.drawableSize = [w = window.get()] { return w->DrawableSize(); };
        gl.contextAlive = &SdlWindow::HasCurrentContext;
        gl.ownTarget = ownTarget;
        auto backend = GlRenderBackend::Create(gl);
        ASSERT_TRUE(backend);
        // The backend is about to be handed to the render system; this pointer watches it without
        // owning it.
        glBackend = backend.get();
        engine = std::make_unique<Engine>();
        render = &engine->AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
        GameObject& cam = engine->CreateObject("camera");
        cam.SetTag(Camera::kMainCameraTag);
        camera = &cam.AddComponent<Camera>();
        // 0.1 of 255 is 25.5, so the background reads about 26 in each channel.
        camera->backgroundColor = {0.1f, 0.1f, 0.1f, 1.f};
        cam.transform.SetPosition({0.f, 0.f, -6.f});
        // Fog is off by default here so that unlit colours come out unchanged; tests about fog
        // switch it on.
        render->Settings().fog = false;
    }
    void TearDown() override {
        engine.reset();  // the renderer goes before the context it draws with
        window.reset();
    }
    // The size is the box's full extent. Each box has its own material, so a test can change one
    // without touching the others.
    GameObject& Box(const Vec3& at, const Vec3& size, const Vec4& color, bool transparent = false) {
        GameObject& o = engine->CreateObject("box");
        o.transform.SetPosition(at);
        o.AddComponent<MeshFilter>().mesh = MeshBuilder::Box(size);
        auto& r = o.AddComponent<MeshRenderer>(MakeMaterial(color, transparent));
        r.material->unlit = true;  // exact colours to compare against
        return o;
    }
    // Each call also moves the engine on by a sixtieth of a second, so it doubles as the clock for
    // particles.
    CapturedImage Draw() {
        engine->Frame(1.0 / 60.0);
        window->SwapAndPace();
        return render->Capture();
    }

    std::unique_ptr<SdlWindow> window;
    // Declared after the window, so it is destroyed before it even without TearDown.
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
    GlRenderBackend* glBackend = nullptr;
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(GlRender, ScreenshotShowsTheBoxWhereTheCameraLooks) {
    Box({0.f, 0.f, 0.f}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.2f, 0.1f, 1.f});
    const CapturedImage image = Draw();
    ASSERT_EQ(image.width, 120);
    ASSERT_EQ(image.height, 200);
    // The middle of the 120 x 200 picture, where the camera looks. The box's 0.9, 0.2 and 0.1
    // become 230, 51 and 26 of 255; the tolerance of 3 allows for rounding.
    const Rgb center = PixelAt(image, 60, 100);
    EXPECT_NEAR(center.r, 230, 3);
    EXPECT_NEAR(center.g, 51, 3);
    EXPECT_NEAR(center.b, 26, 3);
    const Rgb corner = PixelAt(image, 2, 2);
    EXPECT_NEAR(corner.r, 26, 3) << "the background shows around the box";
    EXPECT_NEAR(corner.b, 26, 3);

    const std::string path = (std::filesystem::temp_directory_path() / "tether_render_box.png").string();
    ASSERT_TRUE(render->Screenshot(path));
    int w = 0, h = 0, n = 0;
    // The last argument asks for three channels whatever the file holds, so the index below counts
    // three bytes a pixel, not four.
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 200);
    EXPECT_NEAR(png[(100 * 120 + 60) * 3], 230, 3);
    stbi_image_free(png);
    std::filesystem::remove(path);
}

TEST_F(GlRender, LitBoxIsShadedAndFogFadesTheFarOne) {
    GameObject& near = Box({-0.8f, 0.f, 0.f}, {1.f, 1.f, 1.f}, {0.8f, 0.8f, 0.8f, 1.f});
    // Box makes unlit materials; shading needs this one lit.
    near.GetComponent<MeshRenderer>()->material->unlit = false;
    // Tilted and turned, the box shows several faces at different angles to the light.
    near.transform.SetEulerAngles({20.f, 30.f, 0.f});
    render->Settings().fog = true;
    render->Settings().fogColor = {0.f, 0.f, 1.f};
    // The near box, about 6 from the camera, lies before the fog's start and keeps its colour. The
    // red wall, over 200 away, lies past its end and must turn fully blue.
    render->Settings().fogStart = 20.f;
    render->Settings().fogEnd = 60.f;
    Box({0.f, 0.f, 200.f}, {400.f, 400.f, 1.f}, {1.f, 0.f, 0.f, 1.f});  // far beyond the fog's end
    const CapturedImage image = Draw();
    const Rgb far = PixelAt(image, 110, 10);
    EXPECT_LT(far.r, 10);
    EXPECT_GT(far.b, 245);
    // The near box is lit, so its faces differ in brightness: not one flat colour.
    int lo = 255, hi = 0;
    for (int y = 60; y < 140; ++y)
        for (int x = 5; x < 60; ++x) {
            const Rgb p = PixelAt(image, x, y);
            // The box is grey, with red and blue about equal, so a pixel much bluer than it is red
            // belongs to the fogged wall.
            if (p.b > p.r + 50) continue;  // fog colour around it
            lo = std::min(lo, p.g);
            hi = std::max(hi, p.g);
        }
    EXPECT_GT(hi - lo, 20);
}

TEST_F(GlRender, StraightIntoTheWindowOrThroughATargetTheFrameIsTheSame) {
    struct Case {
        const char* name;
        bool ownTarget;
    };
    // Both ways of drawing get the same scene in a fresh engine, so the target is the one thing
    // that differs.
    const Case cases[] = {{"straight into the window", false}, {"through a target of its own", true}};
    std::vector<CapturedImage> pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine(c.ownTarget);
        // The window has depth and software GL does not multisample: frames can go straight in.
        EXPECT_EQ(glBackend->DrawsIntoWindow(), !c.ownTarget);
        render->Settings().fog = true;
        // The three boxes are about 5, 6 and 10 from the camera, inside the fog's range of 4 to
        // 12, so the comparison covers fog as well as lighting and blending.
        render->Settings().fogStart = 4.f;
        render->Settings().fogEnd = 12.f;
        GameObject& lit = Box({-0.6f, 0.f, 0.f}, {1.f, 1.f, 1.f}, {0.8f, 0.6f, 0.3f, 1.f});
        lit.GetComponent<MeshRenderer>()->material->unlit = false;
        lit.transform.SetEulerAngles({20.f, 30.f, 0.f});
        Box({0.8f, 0.f, 4.f}, {2.f, 3.f, 1.f}, {0.2f, 0.4f, 0.9f, 1.f});
        Box({0.4f, -0.3f, -1.f}, {1.f, 1.f, 0.2f}, {0.f, 1.f, 0.f, 0.5f}, true);
        Draw();
        pictures.push_back(Draw());
        // Two empty pictures would compare equal and prove nothing.
        ASSERT_FALSE(pictures.back().Empty());
    }
    // The comparison is exact, with no tolerance: all 96,000 bytes must match.
    EXPECT_TRUE(pictures[0].rgba == pictures[1].rgba);
}

// A lost context (a browser reclaiming it) takes every GL object along: once they are made
// again, the same scene, text and icons draw the same picture as before the loss.
TEST_F(GlRender, AfterItsGlObjectsAreMadeAgainTheFrameIsTheSame) {
    for (bool ownTarget : {false, true}) {
        SCOPED_TRACE(ownTarget ? "through a target of its own" : "straight into the window");
        // A fresh engine for each pass also starts the rebuild count from zero, which the check
        // for 1 below relies on.
        StartEngine(ownTarget);
        GameObject& lit = Box({-0.6f, 0.f, 0.f}, {1.f, 1.f, 1.f}, {0.8f, 0.6f, 0.3f, 1.f});
        lit.GetComponent<MeshRenderer>()->material->unlit = false;
        Box({0.4f, -0.3f, -1.f}, {1.f, 1.f, 0.2f}, {0.f, 1.f, 0.f, 0.5f}, true);
        UiTexture glyphs;  // stands for an atlas: one channel, uploaded on first use
        glyphs.width = 2;
        glyphs.height = 1;
        glyphs.channels = 1;
        glyphs.pixels = {0, 255};
        // The texture is handed over once. After the loss the test does not add it again, so its
        // pixels must still be kept outside GL for the second upload.
        const int tex = render->Ui().AddTexture(glyphs);
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const Vec2 quad[4] = {{10, 120}, {110, 120}, {110, 160}, {10, 160}};
        // The quad is added once and stays in the list from frame to frame, so the later draws
        // show it too.
        render->Ui().AddQuad(quad, uv, {1.f, 1.f, 1.f, 1.f}, tex);
        Draw();
        const CapturedImage before = Draw();
        ASSERT_FALSE(before.Empty());

        // Stands in for the loss: the objects go, while the scene, the materials and the interface
        // list stay as they were.
        glBackend->DropGlObjects();
        EXPECT_FALSE(glBackend->HasGlObjects());
        EXPECT_TRUE(Draw().Empty()) << "nothing is drawn without GL objects";

        ASSERT_TRUE(glBackend->RebuildGlObjects());
        EXPECT_TRUE(glBackend->HasGlObjects());
        EXPECT_EQ(glBackend->Rebuilds(), 1);
        Draw();
        const CapturedImage after = Draw();
        ASSERT_FALSE(after.Empty());
        EXPECT_TRUE(after.rgba == before.rgba);
        // The point lies near the quad's right edge, in the opaque half of the texture. Equal
        // pictures alone would not show this, as both could lack the texture.
        EXPECT_GT(PixelAt(after, 108, 140).g, 250) << "the texture went up again";
    }
}

TEST_F(GlRender, FogAtTheCornersOfACutSurfaceMatchesFogAtEveryPixel) {
    render->Settings().fog = true;
    render->Settings().fogColor = {0.f, 0.f, 1.f};
    render->Settings().fogStart = 5.f;
    render->Settings().fogEnd = 40.f;
    // A wall the fog thickens across: nearest in the middle of the picture.
    GameObject& wall = Box({0.f, 0.f, 8.f}, {60.f, 60.f, 1.f}, {1.f, 0.f, 0.f, 1.f});
    // The plain wall is swapped for one cut into smaller pieces. Fog worked out at corners is
    // blended in between, so a single large face would miss the nearer middle.
    wall.GetComponent<MeshFilter>()->mesh = MeshBuilder::Box({60.f, 60.f, 1.f}, 2.f);
    Material& m = *wall.GetComponent<MeshRenderer>()->material;
    // The flag switches the same wall from fog at its corners to fog at each pixel; nothing else
    // in the scene changes between the two pictures.
    m.pixelHighlight = true;
    const CapturedImage perPixel = Draw();
    m.pixelHighlight = false;
    const CapturedImage atCorners = Draw();
    ASSERT_FALSE(perPixel.Empty());
    ASSERT_FALSE(atCorners.Empty());
    const Rgb middle = PixelAt(perPixel, 60, 100), edge = PixelAt(perPixel, 2, 2);
    // Guards the comparison below: without a visible change across the wall, the two methods would
    // agree trivially.
    EXPECT_GT(middle.r - edge.r, 20) << "the fog changes across the wall";
    // Every seventh pixel each way gives 29 x 18 = 522 samples. Green is left out because neither
    // the red wall nor the blue fog has any.
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 120; x += 7) {
            const Rgb a = PixelAt(perPixel, x, y), b = PixelAt(atCorners, x, y);
            EXPECT_NEAR(a.r, b.r, 4) << x << "," << y;
            EXPECT_NEAR(a.b, b.b, 4) << x << "," << y;
        }
}

TEST_F(GlRender, FarMeshStandsInBeyondItsDistance) {
    struct Case {
        const char* name;
        float farDistance;
        Rgb expected;
    };
    const Case cases[] = {
        {"nearer than the distance: the fine mesh", 20.f, {230, 51, 26}},
        {"beyond it: the coarse one", 3.f, {26, 230, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine(false);
        // The object sits 6 from the camera: less than 20, so the fine mesh is drawn, but more
        // than 3, so the far one is.
        GameObject& o = Box({0.f, 0.f, 0.f}, {1.5f, 1.5f, 1.5f}, {1.f, 1.f, 1.f, 1.f});
        // The colour is stored in the mesh itself and the material is white, so it comes through
        // unchanged. Both meshes have the same shape, and the colour alone tells which was drawn.
        const auto coloured = [](const Vec4& colour) {
            return MeshBuilder::Merge({{MeshBuilder::Box({1.5f, 1.5f, 1.5f}), Mat4(1.f), colour}});
        };
        o.GetComponent<MeshFilter>()->mesh = coloured({0.9f, 0.2f, 0.1f, 1.f});
        auto& r = *o.GetComponent<MeshRenderer>();
        r.farMesh = coloured({0.1f, 0.9f, 0.2f, 1.f});
        r.farDistance = c.farDistance;
        const Rgb center = PixelAt(Draw(), 60, 100);
        EXPECT_NEAR(center.r, c.expected.r, 3);
        EXPECT_NEAR(center.g, c.expected.g, 3);
        EXPECT_NEAR(center.b, c.expected.b, 3);
    }
}

TEST_F(GlRender, TransparentObjectsBlendOverOpaqueOnes) {
    Box({0.f, 0.f, 2.f}, {3.f, 3.f, 0.5f}, {1.f, 0.f, 0.f, 1.f});
    Box({0.f, 0.f, 0.f}, {1.f, 1.f, 0.2f}, {0.f, 0.f, 1.f, 0.5f}, true);
    const CapturedImage image = Draw();
    const Rgb mixed = PixelAt(image, 60, 100);
    // Half blue over full red leaves half of each: 0.5 * 255 is about 128.
    EXPECT_NEAR(mixed.r, 128, 6);
    EXPECT_NEAR(mixed.b, 128, 6);
    const Rgb red = PixelAt(image, 60, 75);  // above the glass, still on the red wall
    EXPECT_GT(red.r, 250);
    EXPECT_LT(red.b, 5);
}

TEST_F(GlRender, TransparentObjectsDrawBackToFront) {
    Box({0.f, 0.f, 1.f}, {1.f, 1.f, 0.1f}, {1.f, 0.f, 0.f, 0.5f}, true);
    Box({0.f, 0.f, 0.f}, {1.f, 1.f, 0.1f}, {0.f, 1.f, 0.f, 0.5f}, true);
    // Over the 0.1 background, red then green gives about 70 red and 134 green. The other way
    // round the two numbers would swap and the check would fail.
    const Rgb p = PixelAt(Draw(), 60, 100);
    // Far red first, then near green over it: green dominates.
    EXPECT_GT(p.g, p.r + 30);
}

TEST_F(GlRender, UiQuadsDrawOverTheScene) {
    // The box is large enough to fill the picture with red, so whatever is not red comes from the
    // interface.
    Box({0.f, 0.f, 0.f}, {4.f, 4.f, 1.f}, {1.f, 0.f, 0.f, 1.f});
    UiDrawList& ui = render->Ui();
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vec2 solid[4] = {{10, 20}, {50, 20}, {50, 60}, {10, 60}};
    // A texture of -1 means none: the quad is filled with its plain colour.
    ui.AddQuad(solid, uv, {0.f, 1.f, 0.f, 1.f}, -1);
    UiTexture glyph;  // one channel: alpha only, left half clear, right half opaque
    glyph.width = 2;
    glyph.height = 1;
    glyph.channels = 1;
    glyph.pixels = {0, 255};
    const int tex = ui.AddTexture(glyph);
    const Vec2 textured[4] = {{60, 120}, {110, 120}, {110, 160}, {60, 160}};
    ui.AddQuad(textured, uv, {1.f, 1.f, 1.f, 1.f}, tex);
    const CapturedImage image = Draw();
    const Rgb green = PixelAt(image, 30, 40);
    EXPECT_LT(green.r, 5);
    EXPECT_GT(green.g, 250);
    // Both points lie close to the quad's outer edges, well away from x = 85 where the clear and
    // opaque halves meet and may blend.
    const Rgb clear = PixelAt(image, 62, 140), white = PixelAt(image, 108, 140);
    EXPECT_GT(clear.r, 250);
    EXPECT_LT(clear.g, 5) << "the glyph's clear half lets the red scene through";
    EXPECT_GT(white.g, 250);
    EXPECT_GT(white.b, 250);
    const Rgb outside = PixelAt(image, 5, 100);
    EXPECT_GT(outside.r, 250);
    EXPECT_LT(outside.g, 5);
}

TEST_F(GlRender, ParticlesShowAndDisappearAfterStop) {
    GameObject& o = engine->CreateObject("sparks");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.shape = ParticleSystem::Shape::Sphere;
    ps.shapeRadius = 0.5f;
    ps.startSpeed = 0.f;
    ps.startSize = 1.f;
    // At 300 a second and 0.2 s each, particles arrive five a frame and stay bright and still
    // around the centre.
    ps.startLifetime = 0.2f;
    ps.rateOverTime = 300.f;
    ps.startColor = {1.f, 1.f, 0.f, 1.f};
    ps.look = ParticleSystem::Look::Solid;
    ps.Play();
    for (int i = 0; i < 5; ++i) Draw();
    // Counts pixels strong in red and green but weak in blue, which the dark grey background never
    // matches.
    auto yellow = [](const CapturedImage& image) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const Rgb p = PixelAt(image, x, y);
                n += p.r > 200 && p.g > 200 && p.b < 80;
            }
        return n;
    };
    EXPECT_GT(yellow(Draw()), 200);
    ps.Stop();
    // 20 frames are a third of a second, past the 0.2 s lifetime, so the last particle has gone
    // before the count.
    for (int i = 0; i < 20; ++i) Draw();
    EXPECT_EQ(yellow(Draw()), 0);
}

TEST_F(GlRender, CaptureIsEmptyUntilAFrameIsDrawn) {
    EXPECT_EQ(render->ScreenSize(), Vec2(120.f, 200.f));
    // SetUp starts the engine but runs no frame, so there is no picture yet.
    EXPECT_TRUE(render->Capture().Empty()) << "nothing drawn yet";
    Draw();
    EXPECT_FALSE(render->Capture().Empty());
}

TEST_F(GlRender, FacesAreSeenFromTheFrontOnly) {
    struct Case {
        const char* name;
        float cameraY;
        bool visible;
    };
    const Case cases[] = {{"from above", 5.f, true}, {"from below", -5.f, false}};
    GameObject& plane = engine->CreateObject("plane");
    plane.AddComponent<MeshFilter>().mesh = MeshBuilder::Plane(4.f, 4.f);
    plane.AddComponent<MeshRenderer>(MakeMaterial({0.f, 1.f, 0.f, 1.f})).material->unlit = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->GetTransform().SetPosition({0.f, c.cameraY, 0.f});
        // Looking straight up or down, the usual up direction would run along the line of sight
        // and leave the roll undefined, so forward serves as up.
        camera->GetTransform().LookAt({0.f, 0.f, 0.f}, kForward);
        const Rgb p = PixelAt(Draw(), 60, 100);
        // The plane's front faces up. Seen from below its triangles face away and are skipped,
        // leaving the background's green of about 26.
        EXPECT_EQ(p.g > 200, c.visible);
    }
}

TEST_F(GlRender, DemoScenePicture) {
    // This test replaces the fixture's small window with one of default size, expected to be 540 x
    // 960. The engine goes first, as in TearDown. The fixture's glBackend and camera are not set
    // again, so they must not be used from here on.
    engine.reset();
    window.reset();
    SdlWindow::Options options;
    options.offscreen = true;
    window = SdlWindow::Create(options);
    ASSERT_TRUE(window);
    GlRenderBackend::Options gl;
    gl.getProcAddress = &SdlWindow::GetProcAddress;
    gl.drawableSize = [w = window.get()] { return w->DrawableSize(); };
    gl.contextAlive = &SdlWindow::HasCurrentContext;
    engine = std::make_unique<Engine>();
    render = &engine->AddSystem(std::make_unique<RenderSystem>(GlRenderBackend::Create(gl)));
    RenderDemo::Build(*engine);
    // One second of frames lets moving parts of the scene, such as particles, get going before the
    // picture is judged.
    for (int i = 0; i < 60; ++i) Draw();
    const CapturedImage image = render->Capture();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    // Not blank: many distinct colours across the frame.
    std::set<int> colours;
    for (int y = 0; y < image.height; y += 7)
        for (int x = 0; x < image.width; x += 7) {
            const Rgb p = PixelAt(image, x, y);
            // Each channel is cut to 32 steps and packed into one number, so slight differences in
            // shade mostly count as one colour. (230, 51, 26) becomes 28, 6 and 3, packed as
            // 28867.
            colours.insert((p.r / 8) << 10 | (p.g / 8) << 5 | (p.b / 8));
        }
    EXPECT_GT(colours.size(), 100u);
    // The path is relative, so the picture lands in the working directory, and it is left there to
    // be looked at.
    EXPECT_TRUE(render->Screenshot("render_demo.png"));
}

TEST_F(GlRender, BlobShadowDarkensTheGroundUnderItsObject) {
    GameObject& ground = engine->CreateObject("ground");
    ground.AddComponent<MeshFilter>().mesh = MeshBuilder::Plane(40.f, 40.f);
    ground.AddComponent<MeshRenderer>(MakeMaterial({0.8f, 0.8f, 0.8f, 1.f})).material->unlit = true;
    GameObject& car = Box({0.f, 1.f, 0.f}, {1.f, 0.5f, 2.f}, {1.f, 0.f, 0.f, 1.f});
    auto& shadow = car.AddComponent<BlobShadow>();
    shadow.size = {4.f, 6.f};
    camera->GetTransform().SetPosition({0.f, 12.f, 0.f});
    camera->GetTransform().LookAt({0.f, 0.f, 0.f}, kForward);
    // Straight down on the car: the shadow shows around the box, out to the disc's rim.
    const CapturedImage image = Draw();
    // 24 rows from the centre is beyond the box but still within the shadow; the corner lies
    // outside it and shows the bare ground, 0.8 * 255 = 204.
    const Rgb beside = PixelAt(image, 60, 100 + 24), far = PixelAt(image, 5, 5);
    EXPECT_NEAR(far.r, 204, 3);
    EXPECT_LT(beside.r, far.r - 30);
    EXPECT_EQ(beside.r, beside.g) << "a shadow only darkens";
    car.transform.SetPosition({0.f, 20.f, 0.f});  // high above its fade height: gone
    // The same pixel as before, now back to the ground's own colour. The camera is at height 12
    // looking down, so the car at 20 is behind it and cannot cover the spot.
    EXPECT_NEAR(PixelAt(Draw(), 60, 124).r, 204, 3);
}
