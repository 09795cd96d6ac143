// What the renderer puts on screen, read back from a small off-screen window (SDL's offscreen
// driver, so no X server is needed): the game's left and right, lit faces, particles, the order
// of cameras, smoothed edges, fog, which widgets show, the application's notices over everything,
// full-screen panels, and which frames are drawn at all.

#include <gmock/gmock.h>

#include <SDL.h>
#include <stb_image.h>

#include <cstdlib>

#include "platform/backend/desktop.hpp"
#include "platform/backend/device_input.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/services/ads_sdk.hpp"
#include "platform/ui/gui.hpp"
#include "platform/ui/widgets.hpp"
#include "support/held_ads.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::GameObject;
using platform::Primitive;

constexpr int kWidth = 320, kHeight = 180;

struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    glm::vec3 at(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    glm::vec3 centre() const { return at(width / 2, height / 2); }
};

class RendererTest : public testing_support::EngineTest {
  protected:
    GameObject* camera = nullptr;
    platform::RenderSettings* look = nullptr;
    std::unique_ptr<platform::backend::DeviceInput> devices;
    std::unique_ptr<platform::backend::Desktop> desktop;

    /// A black sky, light shining straight along the camera's view, and a scene of `more`.
    void build(const std::function<void(platform::Scene&)>& more) {
        openScene("Render", [&](platform::Scene& s) {
            camera = &s.createObject("Main Camera");
            camera->tag = "MainCamera";
            camera->addComponent<platform::Camera>();
            camera->transform().setLocalPosition({0, 0, -10});
            look = &s.createObject("Look").addComponent<platform::RenderSettings>();
            look->skyColor = glm::vec3(0.0f);
            look->skyTop = glm::vec3(0.0f);
            look->cloudCover = 0.0f;
            look->fogColor = glm::vec3(0.0f);  // the haze under the horizon too
            look->ambient = glm::vec3(0.2f);
            look->lightColor = glm::vec3(0.8f);
            look->lightDirection = {0, 0, 1};
            look->fogStart = 500;
            look->fogEnd = 1000;
            more(s);
        });
        setenv("SDL_VIDEODRIVER", "offscreen", 1);  // asked for by name: a display for tests
        // Every pixel as drawn, whatever this machine would start at.
        engine().app().graphics.quality = platform::GraphicsQuality::High;
        devices = std::make_unique<platform::backend::DeviceInput>(engine());
        desktop = platform::backend::openDesktop(
            engine(), *devices, {.width = kWidth, .height = kHeight, .mute = true});
        ASSERT_TRUE(desktop) << "an off-screen window with OpenGL";
    }
    void TearDown() override { desktop.reset(); }

    GameObject& shape(platform::Scene& s, Primitive p, glm::vec3 at, glm::vec4 color,
                      glm::vec3 size = glm::vec3(2)) {
        GameObject& o = s.createObject("Shape");
        o.transform().setLocalPosition(at);
        auto& m = o.addComponent<platform::MeshRenderer>();
        m.shape = p;
        m.color = color;
        m.size = size;
        return o;
    }

    Pixels frame() {
        const auto file = dir_.path() / "frame.png";
        desktop->pumpEvents();
        engine().frame();
        EXPECT_TRUE(desktop->present(file));
        Pixels px;
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &px.width, &px.height, &channels, 3);
        if (data) px.rgb.assign(data, data + static_cast<std::size_t>(px.width) * px.height * 3);
        stbi_image_free(data);
        EXPECT_EQ(px.width, kWidth);
        return px;
    }
};

MATCHER_P(NearColour, expected, "") {
    *result_listener << "is (" << arg.r << ", " << arg.g << ", " << arg.b << ")";
    return glm::all(glm::lessThan(glm::abs(arg - expected), glm::vec3(0.03f)));
}

TEST_F(RendererTest, TheGamesRightIsTheScreensRightAndUpIsUp) {
    build([&](platform::Scene& s) {
        shape(s, Primitive::Box, {5, 0, 0}, {1, 0, 0, 1});
        shape(s, Primitive::Box, {-5, 0, 0}, {0, 0, 1, 1});
        shape(s, Primitive::Box, {0, 3.5f, 0}, {0, 1, 0, 1});
    });
    const Pixels px = frame();
    const int right = kWidth * 3 / 4 + 20, left = kWidth / 4 - 20;
    EXPECT_THAT(px.at(right, kHeight / 2), NearColour(glm::vec3(1, 0, 0)));
    EXPECT_THAT(px.at(left, kHeight / 2), NearColour(glm::vec3(0, 0, 1)));
    EXPECT_THAT(px.at(kWidth / 2, kHeight / 4 - 10), NearColour(glm::vec3(0, 1, 0)));
    EXPECT_THAT(px.centre(), NearColour(glm::vec3(0)));
}

TEST_F(RendererTest, EveryShapeShowsItsLitOutsideFace) {
    // The light shines along the view: faces turned to the camera are fully lit, faces turned
    // away (what a shape wound inside out would show) get the ambient alone.
    for (Primitive p : {Primitive::Box, Primitive::Sphere, Primitive::Cylinder, Primitive::Capsule,
                        Primitive::Wedge}) {
        SCOPED_TRACE(static_cast<int>(p));
        desktop.reset();
        build([&](platform::Scene& s) {
            GameObject& o = shape(s, p, {0, 0, 0}, {1, 0.5f, 0.25f, 1});
            // The wedge's slope faces up and left; turn it to the camera.
            if (p == Primitive::Wedge) o.transform().setEulerAngles({0, 0, -45});
            if (p == Primitive::Wedge) o.transform().setLocalPosition({0.3f, 0, 0});
        });
        const glm::vec3 c = frame().centre();
        EXPECT_GT(c.r, 0.85f) << "lit, not ambient";
        EXPECT_NEAR(c.g / c.r, 0.5f, 0.05f) << "in its own colour";
    }
}

TEST_F(RendererTest, ParticlesShowAsQuadsFacingTheCamera) {
    build([&](platform::Scene& s) {
        camera->transform().setEulerAngles(
            {0, 30, 0});  // looking across: a flat quad would be thin
        camera->transform().setLocalPosition({-5, 0, -8.66f});
        GameObject& spray = s.createObject("Spray");
        auto& ps = spray.addComponent<platform::ParticleSystem>();
        ps.playOnAwake = true;
        ps.startSpeed = 0.0f;
        ps.gravity = 0.0f;
        ps.lifetime = 100.0f;
        ps.size = 3.0f;
        ps.color = {1, 1, 1, 1};
    });
    frame();
    const glm::vec3 c = frame().centre();
    EXPECT_GT(c.r, 0.5f);
}

TEST_F(RendererTest, CamerasDrawInOrderOfDepthAndOnlyWhenEnabled) {
    platform::Camera* later = nullptr;
    build([&](platform::Scene& s) {
        shape(s, Primitive::Box, {0, 0, 0}, {1, 0, 0, 1});
        // A second camera, drawn after the first, looking away into the empty sky (to the
        // side: behind lies the sun).
        GameObject& other = s.createObject("Sky Camera");
        later = &other.addComponent<platform::Camera>();
        later->depth = 1.0f;
        other.transform().setEulerAngles({0, 90, 0});
        camera->getComponent<platform::Camera>()->depth = -1.0f;
    });
    EXPECT_THAT(frame().centre(), NearColour(glm::vec3(0)))
        << "the later camera cleared over the box";
    later->depth = -2.0f;
    EXPECT_THAT(frame().centre(), NearColour(glm::vec3(1, 0, 0))) << "now the box's camera is last";
    later->depth = 1.0f;
    later->setEnabled(false);
    EXPECT_THAT(frame().centre(), NearColour(glm::vec3(1, 0, 0)));
}

TEST_F(RendererTest, EdgesAreSmoothedAndFlatAreasKeepTheirColour) {
    // A box turned about the view on black: unsmoothed, every pixel is the box's or the sky's;
    // smoothed, the stair steps along its slanted edges take shades in between, and the middle
    // of the face and the empty sky stay exactly as they were.
    struct Run {
        int between = 0;
        glm::vec3 face{0.0f}, sky{1.0f};
    };
    auto run = [&](const char* smooth) {
        setenv("STUNT_SMOOTH_EDGES", smooth, 1);
        desktop.reset();
        build([&](platform::Scene& s) {
            shape(s, Primitive::Box, {0, 0, 0}, {1, 0.5f, 0.25f, 1}, glm::vec3(6))
                .transform()
                .setEulerAngles({0, 0, 20});
        });
        unsetenv("STUNT_SMOOTH_EDGES");
        const Pixels px = frame();
        Run r{.face = px.centre(), .sky = px.at(4, 4)};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const float red = px.at(x, y).r;
                if (red > 0.05f && red < r.face.r - 0.05f) ++r.between;
            }
        return r;
    };
    const Run hard = run("0"), smoothed = run("1");
    EXPECT_LT(hard.between, 10) << "one sample a pixel, nothing smooths it";
    EXPECT_GT(smoothed.between, 4 * std::max(hard.between, 20)) << "the edges are blended";
    EXPECT_THAT(smoothed.face, NearColour(hard.face));
    EXPECT_EQ(smoothed.face, hard.face) << "no blur inside the face";
    EXPECT_EQ(smoothed.sky, hard.sky);
}

TEST_F(RendererTest, FogHidesWhatLiesBeyondItsEnd) {
    build([&](platform::Scene& s) {
        shape(s, Primitive::Box, {0, 0, 50}, {1, 0, 0, 1}, glm::vec3(40));
    });
    look->fogColor = {0, 1, 0};
    look->fogStart = 0.0f;
    look->fogEnd = 5.0f;  // the box's face is 40 away
    EXPECT_THAT(frame().centre(), NearColour(glm::vec3(0, 1, 0)));
    look->fogEnd = 80.0f;  // half way through the fog
    EXPECT_THAT(frame().centre(), NearColour(glm::vec3(0.5f, 0.5f, 0)));
}

TEST_F(RendererTest, OnlyActiveEnabledWidgetsShowWithTheirGroupsOpacity) {
    struct Case {
        const char* what;
        bool objectActive, imageEnabled;
        float groupAlpha;
        float grey;
    };
    const Case cases[] = {
        {"shown", true, true, 1.0f, 1.0f},
        {"under a half-clear group", true, true, 0.5f, 0.5f},
        {"on a hidden object", false, true, 1.0f, 0.0f},
        {"disabled", true, false, 1.0f, 0.0f},
    };
    GameObject* panel = nullptr;
    platform::Image* image = nullptr;
    platform::CanvasGroup* group = nullptr;
    build([&](platform::Scene& s) {
        GameObject& canvas = s.createObject("Canvas");
        group = &canvas.addComponent<platform::CanvasGroup>();
        panel = &s.createObject("Panel", &canvas);
        image = &panel->addComponent<platform::Image>();
        image->rect = {.size = {400, 200}};  // centred on the canvas
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->setActive(c.objectActive);
        image->setEnabled(c.imageEnabled);
        group->alpha = c.groupAlpha;
        const Pixels px = frame();
        EXPECT_THAT(px.centre(), NearColour(glm::vec3(c.grey)));
        EXPECT_THAT(px.at(kWidth / 2 - 55, kHeight / 2), NearColour(glm::vec3(0)))
            << "the image is 100 px wide here";
    }
}

TEST_F(RendererTest, ANoticeShowsAtTheTopCentreOverEverythingForItsTime) {
    build([&](platform::Scene& s) {
        auto& image = s.createObject("Backdrop").addComponent<platform::Image>();
        image.rect = {.size = {1280, 720}};  // white over the whole canvas
    });
    engine().app().notify("Progress cannot be saved: the disk is full.", 0.5);
    // A point of the reference canvas in this window's pixels.
    const auto at = [](float x, float y) {
        return glm::ivec2(static_cast<int>(x / 1280.0f * kWidth),
                          static_cast<int>(y / 720.0f * kHeight));
    };
    // The notice's dark panel runs from 16 px below the top, 1000 px wide and centred; beside
    // its short line of text at 200 px from the left edge of the canvas there is only panel.
    const glm::ivec2 panel = at(200, 42), besidePanel = at(40, 42), below = at(640, 360);
    const Pixels shown = frame();
    EXPECT_LT(shown.at(panel.x, panel.y).r, 0.3f) << "no notice at the top";
    EXPECT_THAT(shown.at(besidePanel.x, besidePanel.y), NearColour(glm::vec3(1))) << "not centred";
    EXPECT_THAT(shown.at(below.x, below.y), NearColour(glm::vec3(1))) << "only at the top";
    for (int i = 0; i < 40; ++i) frame();  // its half second runs out
    const Pixels later = frame();
    EXPECT_THAT(later.at(panel.x, panel.y), NearColour(glm::vec3(1))) << "still shown";
}

}  // namespace

namespace {

/// A square of side 2 facing -z (the camera), built as a scene would build its own mesh.
platform::SharedMesh squareFacingTheCamera() {
    auto mesh = std::make_shared<platform::Mesh>();
    const glm::vec3 n{0, 0, -1};
    mesh->vertices = {{{-1, -1, 0}, n}, {{1, -1, 0}, n}, {{1, 1, 0}, n}, {{-1, 1, 0}, n}};
    // Counter-clockwise seen from -z, where the camera is (right-handed frame, as the
    // primitives are wound).
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

}  // namespace

TEST_F(RendererTest, ASceneMeshShowsForEveryObjectThatSharesItAndIsReplacedWhenItChanges) {
    const platform::SharedMesh square = squareFacingTheCamera();
    GameObject* second = nullptr;
    build([&](platform::Scene& s) {
        for (float x : {-4.0f, 4.0f}) {
            GameObject& o = s.createObject("Square");
            o.transform().setLocalPosition({x, 0, 0});
            auto& m = o.addComponent<platform::MeshRenderer>();
            m.mesh = square;
            m.size = {2, 2, 1};  // a square of side 4
            m.color = {0, 1, 0, 1};
            second = &o;
        }
    });
    Pixels px = frame();
    // x = 4 at 10 m, 60 degrees high at 16:9, lands 62 of the 160 pixels right of the middle.
    const int right = kWidth / 2 + 62, left = kWidth / 2 - 62;
    EXPECT_THAT(px.at(right, kHeight / 2), NearColour(glm::vec3(0, 1, 0)));
    EXPECT_THAT(px.at(left, kHeight / 2), NearColour(glm::vec3(0, 1, 0)));
    EXPECT_THAT(px.centre(), NearColour(glm::vec3(0)));

    // A mesh dropped by its last renderer and a new one in its place: the new one shows.
    auto triangle = std::make_shared<platform::Mesh>(*square);
    triangle->indices = {0, 2, 1};  // the lower right half only
    second->getComponent<platform::MeshRenderer>()->mesh = triangle;
    px = frame();
    EXPECT_THAT(px.at(right + 12, kHeight / 2 + 12), NearColour(glm::vec3(0, 1, 0)));
    EXPECT_THAT(px.at(right - 12, kHeight / 2 - 12), NearColour(glm::vec3(0)));
}

TEST_F(RendererTest, AnImageShowsItsTextureTintedByItsColour) {
    // Left half red, right half blue; the tint halves green and keeps the rest.
    auto picture =
        std::make_shared<platform::Texture>(platform::Texture::filled(2, 1, {1, 0, 0, 1}));
    picture->set(1, 0, {0, 0, 1, 1});
    platform::Image* image = nullptr;
    build([&](platform::Scene& s) {
        GameObject& canvas = s.createObject("Canvas");
        image = &s.createObject("Picture", &canvas).addComponent<platform::Image>();
        // Centred: x from 240 to 1040 of 1280, so each texel's centre lies 50 of the 320 pixels
        // left and right of the middle (filtered in between).
        image->rect = {.size = {800, 400}};
        image->texture = picture;
    });
    Pixels px = frame();
    EXPECT_THAT(px.at(kWidth / 2 - 50, kHeight / 2), NearColour(glm::vec3(1, 0, 0)));
    EXPECT_THAT(px.at(kWidth / 2 + 50, kHeight / 2), NearColour(glm::vec3(0, 0, 1)));
    EXPECT_THAT(px.at(10, kHeight / 2), NearColour(glm::vec3(0))) << "outside the image";

    image->color = {0.5f, 1, 1, 1};
    px = frame();
    EXPECT_THAT(px.at(kWidth / 2 - 50, kHeight / 2), NearColour(glm::vec3(0.5f, 0, 0)));

    // A texture dropped and another in its place shows the new one.
    image->color = glm::vec4(1);
    image->texture =
        std::make_shared<platform::Texture>(platform::Texture::filled(1, 1, {0, 1, 0, 1}));
    px = frame();
    EXPECT_THAT(px.at(kWidth / 2 - 50, kHeight / 2), NearColour(glm::vec3(0, 1, 0)));
}

// --- drawing only what changed ------------------------------------------------------------------

namespace {

/// Draws a box in the corner with onGui while `shown`.
class CornerBox : public platform::Behaviour<CornerBox> {
  public:
    bool shown = false;
    void onGui() override {
        if (shown) platform::gui::box({0, 0, 100, 100}, {1, 1, 1, 1});
    }
};

TEST_F(RendererTest, ASurfacesPictureShowsOnItsMeshLitAndShadedLikeAPlainOne) {
    // Each surface's picture varies the colour across the face around the mesh's own colour
    // (never black, never a flat copy of the plain one), lit and fogged as a plain mesh is.
    struct Face {
        glm::vec3 mean{0.0f};
        float spread = 0.0f;  // the largest difference from the mean, over the middle of the face
    };
    auto face = [&](platform::Surface surface, glm::vec3 lightColor) {
        desktop.reset();
        build([&](platform::Scene& s) {
            shape(s, Primitive::Box, {0, 0, 0}, {0.4f, 0.4f, 0.4f, 1}, glm::vec3(6))
                .getComponent<platform::MeshRenderer>()
                ->surface = surface;
        });
        look->ambient = glm::vec3(0.3f);
        look->lightColor = lightColor;
        const Pixels px = frame();
        Face f;
        std::vector<glm::vec3> seen;
        for (int y = kHeight / 2 - 20; y < kHeight / 2 + 20; y += 4)
            for (int x = kWidth / 2 - 20; x < kWidth / 2 + 20; x += 4) seen.push_back(px.at(x, y));
        for (const glm::vec3& c : seen) f.mean += c / static_cast<float>(seen.size());
        for (const glm::vec3& c : seen) f.spread = std::max(f.spread, glm::length(c - f.mean));
        return f;
    };
    const Face plain = face(platform::Surface::Plain, glm::vec3(0.5f));
    EXPECT_LT(plain.spread, 0.01f) << "a plain face is one colour";
    for (platform::Surface s : {platform::Surface::Dirt, platform::Surface::Concrete}) {
        SCOPED_TRACE(std::string(platform::surfaceName(s)));
        const Face lit = face(s, glm::vec3(0.5f)), shaded = face(s, glm::vec3(0.0f));
        EXPECT_GT(lit.spread, 0.01f) << "the picture's grain shows";
        EXPECT_NEAR(glm::length(lit.mean), glm::length(plain.mean), 0.35f)
            << "around the mesh's own colour";
        EXPECT_GT(glm::length(shaded.mean), 0.2f) << "the ambient lights it without the sun";
        EXPECT_GT(glm::length(lit.mean), glm::length(shaded.mean) + 0.1f) << "the sun adds";
    }
}

TEST_F(RendererTest, AtARenderScaleTheSceneIsScaledUpAndTheWidgetsStaySharp) {
    // The box's edge and the panel's edge both run straight down the screen. Drawn at half the
    // window's width and height, the scene is scaled up with filtering, so its edge goes
    // through shades in between; the widgets are always drawn at the window's own size.
    build([&](platform::Scene& s) {
        shape(s, Primitive::Box, {5.3f, 0, 0}, {1, 0, 0, 1}, {10, 10, 0.01f});  // a card: no side
        GameObject& canvas = s.createObject("Canvas");
        auto& image = s.createObject("Panel", &canvas).addComponent<platform::Image>();
        image.rect = {.anchor = {0.0f, 1.0f}, .offset = {300, -100}, .size = {300, 200}};
    });
    // Pixels strictly between dark and full along row `y` from x0 to x1, in channel `c`.
    auto between = [](const Pixels& px, int y, int x0, int x1, int c) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            if (px.at(x, y)[c] > 0.08f && px.at(x, y)[c] < 0.92f) ++n;
        return n;
    };
    struct Seen {
        int scene, widget;
    };
    auto at = [&](std::optional<float> scale) {
        engine().app().graphics.renderScale = scale;
        const Pixels px = frame();
        return Seen{between(px, kHeight / 2, kWidth / 2 - 20, kWidth / 2 + 40, 0),
                    between(px, kHeight - 12, 0, kWidth / 2, 1)};
    };
    const Seen full = at(1.0f), half = at(0.5f), back = at(std::nullopt);
    EXPECT_EQ(full.scene, 0) << "a straight edge at the window's size is hard";
    EXPECT_GE(half.scene, 1) << "scaled up: the edge is filtered";
    EXPECT_EQ(full.widget, 0);
    EXPECT_EQ(half.widget, 0) << "the widgets are drawn at the window's size";
    EXPECT_EQ(back.scene, full.scene) << "high draws at the window's size";
    EXPECT_FLOAT_EQ(engine().app().renderScaleInUse, 1.0f);
}

}  // namespace

TEST_F(RendererTest, AFrameIsDrawnOnlyWhenSomethingOnScreenChanged) {
    GameObject* box = nullptr;
    platform::Text* label = nullptr;
    platform::CanvasGroup* group = nullptr;
    platform::Slider* slider = nullptr;
    platform::ParticleSystem* spray = nullptr;
    CornerBox* corner = nullptr;
    testing_support::HeldAds held(platform::adsSdk());
    build([&](platform::Scene& s) {
        box = &shape(s, Primitive::Box, {0, 0, 0}, {1, 0, 0, 1});
        GameObject& canvas = s.createObject("Canvas");
        group = &canvas.addComponent<platform::CanvasGroup>();
        label = &s.createObject("Label", &canvas).addComponent<platform::Text>();
        label->rect = {.size = {400, 60}};
        label->text = "READY";
        slider = &s.createObject("Bar", &canvas).addComponent<platform::Slider>();
        slider->rect = {.offset = {0, 200}, .size = {600, 24}};
        slider->maxValue = 100.0f;
        GameObject& sprayer = s.createObject("Spray");
        sprayer.transform().setPosition({3, 0, 0});
        spray = &sprayer.addComponent<platform::ParticleSystem>();
        spray->startSpeed = 1.0f;
        spray->lifetime = 0.5f;
        corner = &s.createObject("Debug").addComponent<CornerBox>();
    });
    // A frame without a screenshot: drawn or kept.
    const auto drawn = [&] {
        desktop->pumpEvents();
        engine().frame();
        EXPECT_TRUE(desktop->present());
        return desktop->drewLastFrame();
    };
    EXPECT_TRUE(drawn()) << "the first frame";
    EXPECT_FALSE(drawn()) << "nothing moved";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the camera moves",
         [&] {
             camera->transform().setPosition({0, 0.001f, -10});
         }},
        {"a shape moves",
         [&] {
             box->transform().setPosition({0.01f, 0, 0});
         }},
        {"a shape's colour", [&] { box->getComponent<platform::MeshRenderer>()->color.g = 0.1f; }},
        {"a shape is hidden", [&] { box->setActive(false); }},
        {"the look",
         [&] {
             look->skyColor = {0, 0, 0.01f};
         }},
        {"a label's text", [&] { label->text = "READY!"; }},
        {"a group's opacity", [&] { group->alpha = 0.99f; }},
        {"a slider's value", [&] { slider->setValue(1.0f); }},
        {"onGui draws", [&] { corner->shown = true; }},
        {"a notice", [&] { engine().app().notify("Saved", 0.05); }},
        {"the notice times out", [&] { frames(6); }},
        {"a banner ad",
         [&] {
             held.loadBanner();
             for (int i = 0; i < 600 && !devices->ads().layout().banner; ++i) frames(1);
             ASSERT_TRUE(devices->ads().layout().banner);
         }},
        {"a new texture where a colour was",
         [&] {
             auto& image = box->scene().createObject("Picture").addComponent<platform::Image>();
             image.rect = {.size = {100, 100}};
             image.texture =
                 std::make_shared<platform::Texture>(platform::Texture::filled(1, 1, {0, 1, 0, 1}));
         }},
        {"the window is exposed",
         [&] {
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.event = SDL_WINDOWEVENT_EXPOSED;
             SDL_PushEvent(&e);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(drawn());
        EXPECT_FALSE(drawn()) << "and then it stands still again";
    }

    // Particles in flight move every frame; once the last has died the picture stands again.
    spray->play();
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(drawn()) << "frame " << i << " of the spray";
    spray->stop();
    frames(60);
    drawn();
    EXPECT_FALSE(drawn());
}

TEST_F(RendererTest, AScreenshotIsTheFrameEvenWhenNothingChanged) {
    build([&](platform::Scene& s) { shape(s, Primitive::Box, {0, 0, 0}, {1, 0, 0, 1}); });
    frame();
    desktop->pumpEvents();
    engine().frame();
    desktop->present();
    EXPECT_FALSE(desktop->drewLastFrame());
    const Pixels px = frame();
    EXPECT_TRUE(desktop->drewLastFrame());
    EXPECT_THAT(px.centre(), NearColour(glm::vec3(1, 0, 0)));
}

TEST_F(RendererTest, FullScreenPanelsLookAsLayersBlendedOverTheScene) {
    // Full-screen plain panels at the bottom are drawn as part of the 3D pass: the picture must
    // be the one blending each as a layer gives. The red box fills the centre, the black sky the
    // corner.
    struct Layer {
        glm::vec2 size;
        glm::vec4 color;
        float groupAlpha = 1.0f;
    };
    struct Case {
        const char* what;
        std::vector<Layer> layers;  // bottom first
        glm::vec3 centre, corner;
    };
    const glm::vec2 full{1280, 720}, small{200, 200};
    const Case cases[] = {
        {"half-clear black", {{full, {0, 0, 0, 0.5f}}}, {0.5f, 0, 0}, {0, 0, 0}},
        {"two translucent, one over the other",
         {{full, {0, 0, 1, 0.5f}}, {full, {0, 1, 0, 0.5f}}},
         {0.25f, 0.5f, 0.25f},
         {0, 0.5f, 0.25f}},
        {"opaque, then translucent white",
         {{full, {0, 0, 1, 1}}, {full, {1, 1, 1, 0.5f}}},
         {0.5f, 0.5f, 1},
         {0.5f, 0.5f, 1}},
        {"opaque under a half-clear group",
         {{full, {0, 0, 1, 1}, 0.5f}},
         {0.5f, 0, 0.5f},
         {0, 0, 0.5f}},
        {"a small panel, then an opaque one hides it",
         {{small, {1, 1, 1, 1}}, {full, {0, 1, 0, 1}}},
         {0, 1, 0},
         {0, 1, 0}},
        {"an opaque panel, then a small one over it",
         {{full, {0, 1, 0, 1}}, {small, {1, 1, 1, 0.5f}}},
         {0.5f, 1, 0.5f},
         {0, 1, 0}},
        {"a small panel, then a translucent full one over it",
         {{small, {1, 1, 1, 1}}, {full, {0, 0, 0, 0.5f}}},
         {0.5f, 0.5f, 0.5f},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.reset();
        build([&](platform::Scene& s) {
            shape(s, Primitive::Box, {0, 0, 0}, {1, 0, 0, 1}, glm::vec3(4));
            GameObject& canvas = s.createObject("Canvas");
            for (const Layer& l : c.layers) {
                GameObject& o = s.createObject("Layer", &canvas);
                if (l.groupAlpha < 1.0f)
                    o.addComponent<platform::CanvasGroup>().alpha = l.groupAlpha;
                auto& image = o.addComponent<platform::Image>();
                image.rect = {.size = l.size};
                image.color = l.color;
            }
        });
        const Pixels px = frame();
        EXPECT_THAT(px.centre(), NearColour(c.centre));
        EXPECT_THAT(px.at(4, 4), NearColour(c.corner));
    }
}
