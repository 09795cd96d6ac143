// Input as the game reads it: a key's edge lasts the frame after it went down, even for a tap
// shorter than a frame; the keyboard and a stick drive the same axes within -1 to 1; and while
// the game is held every reading is idle, though the feeding goes on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.hpp"

namespace {

using platform::Input;

TEST(Input, KeyEdgeLastsTheFrameAfterItWentDownEvenForAQuickTap) {
    Input input;
    input.setKey("r", true);
    EXPECT_TRUE(input.getKey("r"));
    EXPECT_FALSE(input.getKeyDown("r")) << "the edge belongs to the next frame";
    input.beginFrame();
    EXPECT_TRUE(input.getKeyDown("r"));
    input.setKey("r", true);  // still held: no second edge
    input.beginFrame();
    EXPECT_FALSE(input.getKeyDown("r"));
    EXPECT_TRUE(input.getKey("r"));

    // Down and up again between two frames: the frame still sees it go down.
    input.setKey("c", true);
    input.setKey("c", false);
    input.beginFrame();
    EXPECT_TRUE(input.getKeyDown("c"));
    EXPECT_FALSE(input.getKey("c"));
}

TEST(Input, KeysAndStickShareTheAxesWithinPlusMinusOne) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        float stick;  // "Horizontal" from a pad
        float horizontal;
    };
    const Case cases[] = {
        {"nothing", {}, 0.0f, 0.0f},
        {"left arrow", {"left"}, 0.0f, -1.0f},
        {"left arrow and A together are still full left", {"left", "a"}, 0.0f, -1.0f},
        {"opposite keys cancel", {"left", "d"}, 0.0f, 0.0f},
        {"the stick alone", {}, 0.4f, 0.4f},
        {"stick and key add up, clamped", {"right"}, 0.7f, 1.0f},
        {"a key against the stick", {"a"}, 0.7f, -0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input input;
        for (const auto& k : c.keys) input.setKey(k, true);
        input.setAxis("Horizontal", c.stick);
        EXPECT_NEAR(input.getAxisRaw("Horizontal"), c.horizontal, 1e-6f);
        EXPECT_EQ(input.getAxisRaw("Vertical"), 0.0f) << "the keys of one axis leave the other";
    }
    Input input;
    input.setKey("w", true);
    EXPECT_EQ(input.getAxisRaw("Vertical"), 1.0f);
    input.setKey("s", true);
    EXPECT_EQ(input.getAxisRaw("Vertical"), 0.0f);
}

TEST(Input, HeldGameReadsIdleWhileFeedingGoesOn) {
    Input input;
    input.setKey("up", true);
    input.setJoystickButton(2, true);
    input.setTouches({{.fingerId = 0, .position = {100, 100}}});
    input.setAcceleration({0.3f, -0.9f, 0.1f});
    input.beginFrame();

    input.setIdle(true);
    EXPECT_FALSE(input.getKey("up"));
    EXPECT_FALSE(input.getKeyDown("up"));
    EXPECT_EQ(input.getAxisRaw("Vertical"), 0.0f);
    EXPECT_FALSE(input.getJoystickButton(2));
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.acceleration(), glm::vec3(0.0f, -1.0f, 0.0f)) << "the device at rest";
    input.setKey("left", true);  // pressed behind the ad

    input.setIdle(false);
    EXPECT_TRUE(input.getKey("up")) << "a key still held reads held again";
    EXPECT_TRUE(input.getKey("left"));
    EXPECT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.acceleration().x, 0.3f);
}

}  // namespace

namespace {

using platform::InputMapping;

TEST(InputMapping, ABoundKeyWorksItsNameAndTheNamesOwnKeyNoLonger) {
    InputMapping m;
    EXPECT_EQ(m.gameKeyOf("up"), "up") << "without bindings every key is itself";
    EXPECT_EQ(m.physicalKeyOf("up"), "up");

    m.bindKey("up", "k");
    struct Case {
        const char* physical;
        const char* reaches;
    };
    for (const Case& c :
         {Case{"k", "up"}, Case{"up", ""}, Case{"w", "w"}, Case{"escape", "escape"}})
        EXPECT_EQ(m.gameKeyOf(c.physical), c.reaches) << c.physical;
    EXPECT_EQ(m.physicalKeyOf("up"), "k");
    EXPECT_EQ(m.physicalKeyOf("k"), "") << "the key k was taken by up";
}

TEST(InputMapping, TakingAnotherNamesKeyLeavesThatNameWithoutOne) {
    InputMapping m;
    m.bindKey("up", "w");  // the throttle's first key moves onto the second's
    EXPECT_EQ(m.gameKeyOf("w"), "up");
    EXPECT_EQ(m.physicalKeyOf("w"), "") << "w's own name lost its key";
    m.bindKey("w", "up");  // and the second onto the first: a swap
    EXPECT_EQ(m.gameKeyOf("up"), "w");
    EXPECT_EQ(m.gameKeyOf("w"), "up");

    m.bindKey("left", "up");  // taken from "w", which is left with none
    EXPECT_EQ(m.gameKeyOf("up"), "left");
    EXPECT_EQ(m.physicalKeyOf("w"), "");
    EXPECT_EQ(m.gameKeyOf("left"), "") << "left's own key does nothing now";
}

TEST(InputMapping, PadControlsHaveTheirDefaultsUntilBound) {
    InputMapping m;
    EXPECT_EQ(m.padButtonOf(platform::PadControl::Throttle), "a");
    EXPECT_EQ(m.padButtonOf(platform::PadControl::Brake), "b");
    m.bindPad(platform::PadControl::Throttle, "rb");
    EXPECT_EQ(m.padButtonOf(platform::PadControl::Throttle), "rb");
    EXPECT_EQ(m.padButtonOf(platform::PadControl::LeanBack), "dpleft");
}

TEST(Input, AReplayHoldsTheReadingsIdleWhileTheRawKeysStillArrive) {
    Input input;
    input.setKey("up", true);
    input.noteRawKeyDown("k");
    input.setReplaying(true);
    input.beginFrame();
    EXPECT_FALSE(input.getKey("up"));
    EXPECT_FLOAT_EQ(input.getAxisRaw("Vertical"), 0.0f);
    EXPECT_EQ(input.rawKeyDown(), "k") << "the binding screen still hears a key";
    input.setReplaying(false);
    EXPECT_TRUE(input.getKey("up"));
    input.beginFrame();
    EXPECT_EQ(input.rawKeyDown(), "") << "a raw key lasts one frame";
}

}  // namespace
