// What the renderer puts on screen, read back from a small off-screen window (SDL's offscreen
// driver, so no X server is needed): the game's left and right, lit faces, particles, the order
// of cameras, fog, and which widgets show.

#include <gmock/gmock.h>

#include <stb_image.h>

#include <cstdlib>

#include "platform/backend/desktop.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/ui/widgets.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::GameObject;
using platform::Primitive;

// Sample points in the tests are worked out from this size, so changing it moves them; only the
// widget test also relies on the scale, 400 canvas units to 100 pixels.
constexpr int kWidth = 320, kHeight = 180;

// One frame read back: three bytes a pixel, rows from the top down, so a larger y is lower on the
// screen.
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Needs a loaded picture and a point inside it. At 320 wide, (160, 90) starts at byte (90 *
    // 320 + 160) * 3 = 86880; dividing by 255 puts each channel in 0 to 1, the range the scene's
    // colours use.
    glm::vec3 at(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    glm::vec3 centre() const { return at(width / 2, height / 2); }
};

// A test calls build() first, may then change the scene through the kept pointers, and calls
// frame() for each picture it wants to judge.
class RendererTest : public testing_support::EngineTest {
  protected:
    // Neither pointer owns anything: the objects belong to the scene, and each build() sets both
    // anew.
    GameObject* camera = nullptr;
    platform::RenderSettings* look = nullptr;
    std::unique_ptr<platform::backend::Desktop> desktop;

    /// A black sky, light shining straight along the camera's view, and a scene of `more`.
    void build(const std::function<void(platform::Scene&)>& more) {
        openScene("Render", [&](platform::Scene& s) {
            camera = &s.createObject("Main Camera");
            camera->tag = "MainCamera";
            camera->addComponent<platform::Camera>();
            // Unrotated, the camera looks along +z, so a shape at the origin is 10 units ahead of
            // it.
            camera->transform().setLocalPosition({0, 0, -10});
            look = &s.createObject("Look").addComponent<platform::RenderSettings>();
            look->skyColor = glm::vec3(0.0f);
            // Ambient 0.2 and light 0.8 add up to 1, so a face turned straight to the light shows
            // exactly its own colour and one turned away a fifth of it.
            look->ambient = glm::vec3(0.2f);
            look->lightColor = glm::vec3(0.8f);
            look->lightDirection = {0, 0, 1};
            // Far behind the shapes the tests place, so fog leaves their colours alone until a
            // test pulls it closer.
            look->fogStart = 500;
            look->fogEnd = 1000;
            // Runs last so that `more` can already move or reorder the camera.
            more(s);
        });
        // Has to come before the window opens, because SDL chooses its video driver when video
        // starts; the 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);  // asked for by name: a display for tests
        desktop = platform::backend::openDesktop(
            engine(), {.width = kWidth, .height = kHeight, .mute = true});
        ASSERT_TRUE(desktop) << "an off-screen window with OpenGL";
    }
    // Closes the window while the engine it was opened on still exists.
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

    // Advances the game by one frame and reads back what was drawn, so a change made between two
    // calls shows in the second picture.
    Pixels frame() {
        const auto file = dir_.path() / "frame.png";
        desktop->pumpEvents();
        engine().frame();
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(desktop->present(file));
        Pixels px;
        int channels = 0;
        // The last argument asks for three channels whatever the file holds, which the indexing in
        // at() depends on. If loading fails, rgb stays empty and the width check below reports it.
        unsigned char* data = stbi_load(file.c_str(), &px.width, &px.height, &channels, 3);
        if (data) px.rgb.assign(data, data + static_cast<std::size_t>(px.width) * px.height * 3);
        stbi_image_free(data);
        EXPECT_EQ(px.width, kWidth);
        return px;
    }
};

MATCHER_P(NearColour, expected, "") {
    *result_listener << "is (" << arg.r << ", " << arg.g << ", " << arg.b << ")";
    // Every channel must be within 0.03, about 7 steps of 255: 7 / 255 = 0.027 passes, 8 / 255 =
    // 0.031 does not.
    return glm::all(glm::lessThan(glm::abs(arg - expected), glm::vec3(0.03f)));
}

TEST_F(RendererTest, TheGamesRightIsTheScreensRightAndUpIsUp) {
    build([&](platform::Scene& s) {
        shape(s, Primitive::Box, {5, 0, 0}, {1, 0, 0, 1});
        shape(s, Primitive::Box, {-5, 0, 0}, {0, 0, 1, 1});
        shape(s, Primitive::Box, {0, 3.5f, 0}, {0, 1, 0, 1});
    });
    const Pixels px = frame();
    // Columns 260 and 60, each 100 pixels from the middle, where the boxes at x = 5 and x = -5
    // appear. A mirrored picture would swap red and blue.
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
        // The previous shape's window is closed before build() replaces the scene and opens
        // another.
        desktop.reset();
        build([&](platform::Scene& s) {
            GameObject& o = shape(s, p, {0, 0, 0}, {1, 0.5f, 0.25f, 1});
            // The wedge's slope faces up and left; turn it to the camera.
            if (p == Primitive::Wedge) o.transform().setEulerAngles({0, 0, -45});
            if (p == Primitive::Wedge) o.transform().setLocalPosition({0.3f, 0, 0});
        });
        const glm::vec3 c = frame().centre();
        EXPECT_GT(c.r, 0.85f) << "lit, not ambient";
        // The ratio of green to red does not depend on brightness, so this checks the colour apart
        // from the lighting.
        EXPECT_NEAR(c.g / c.r, 0.5f, 0.05f) << "in its own colour";
    }
}

TEST_F(RendererTest, ParticlesShowAsQuadsFacingTheCamera) {
    build([&](platform::Scene& s) {
        camera->transform().setEulerAngles(
            {0, 30, 0});  // looking across: a flat quad would be thin
        // Turned by 30 degrees the view runs along (0.5, 0, 0.866); ten units of that from here
        // end at the origin, so the spray stays in the centre.
        camera->transform().setLocalPosition({-5, 0, -8.66f});
        GameObject& spray = s.createObject("Spray");
        auto& ps = spray.addComponent<platform::ParticleSystem>();
        ps.playOnAwake = true;
        // Without speed or gravity the particles stay at the origin, and their long life outlasts
        // the frames drawn.
        ps.startSpeed = 0.0f;
        ps.gravity = 0.0f;
        ps.lifetime = 100.0f;
        ps.size = 3.0f;
        ps.color = {1, 1, 1, 1};
    });
    // This picture is dropped: the system gets one frame to start before the next is judged.
    frame();
    const glm::vec3 c = frame().centre();
    EXPECT_GT(c.r, 0.5f);
}

TEST_F(RendererTest, CamerasDrawInOrderOfDepthAndOnlyWhenEnabled) {
    platform::Camera* later = nullptr;
    build([&](platform::Scene& s) {
        shape(s, Primitive::Box, {0, 0, 0}, {1, 0, 0, 1});
        // A second camera, drawn after the first, looking away into the empty sky.
        GameObject& other = s.createObject("Sky Camera");
        later = &other.addComponent<platform::Camera>();
        // The lower depth draws first, so 1 puts this camera after the box's camera at -1.
        later->depth = 1.0f;
        other.transform().setEulerAngles({0, 180, 0});
        camera->getComponent<platform::Camera>()->depth = -1.0f;
    });
    EXPECT_THAT(frame().centre(), NearColour(glm::vec3(0)))
        << "the later camera cleared over the box";
    later->depth = -2.0f;
    EXPECT_THAT(frame().centre(), NearColour(glm::vec3(1, 0, 0))) << "now the box's camera is last";
    // Back to the depth that hid the box, so only disabling the camera can explain the box
    // showing.
    later->depth = 1.0f;
    later->setEnabled(false);
    EXPECT_THAT(frame().centre(), NearColour(glm::vec3(1, 0, 0)));
}

TEST_F(RendererTest, FogHidesWhatLiesBeyondItsEnd) {
    build([&](platform::Scene& s) {
        // 40 units deep around z = 50, the box has its near face at z = 30, which is 40 from the
        // camera at -10.
        shape(s, Primitive::Box, {0, 0, 50}, {1, 0, 0, 1}, glm::vec3(40));
    });
    look->fogColor = {0, 1, 0};
    look->fogStart = 0.0f;
    look->fogEnd = 5.0f;  // the box's face is 40 away
    EXPECT_THAT(frame().centre(), NearColour(glm::vec3(0, 1, 0)));
    look->fogEnd = 80.0f;  // half way through the fog
    // With fog from 0 to 80, a face 40 away is 40 / 80 = 0.5 fogged: half the box's red, half the
    // fog's green.
    EXPECT_THAT(frame().centre(), NearColour(glm::vec3(0.5f, 0.5f, 0)));
}

TEST_F(RendererTest, OnlyActiveEnabledWidgetsShowWithTheirGroupsOpacity) {
    struct Case {
        const char* what;
        bool objectActive, imageEnabled;
        float groupAlpha;
        // The brightness expected at the centre: a white image over the black sky, so it equals
        // the opacity, or 0 when nothing is drawn.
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
    // All cases share one scene, and each sets all three switches, so none depends on what the one
    // before it left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->setActive(c.objectActive);
        image->setEnabled(c.imageEnabled);
        group->alpha = c.groupAlpha;
        const Pixels px = frame();
        EXPECT_THAT(px.centre(), NearColour(glm::vec3(c.grey)));
        // The image spans columns 110 to 210, so column 105 lies just outside its left edge and
        // must stay black even when it shows.
        EXPECT_THAT(px.at(kWidth / 2 - 55, kHeight / 2), NearColour(glm::vec3(0)))
            << "the image is 100 px wide here";
    }
}

}  // namespace
