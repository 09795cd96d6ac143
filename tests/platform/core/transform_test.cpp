// Transforms keep their world values cached: every edit up the chain must reach the values read
// below it, setting world values must use the parent as it is now, and watched transforms must
// report each move to their scene.

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace core_test {
namespace {

using platform::GameObject;
using platform::Scene;
using platform::Transform;

/// The world matrix composed afresh from the local values, with no cache in the way.
glm::mat4 composed(const Transform& t) {
    // Read right to left: a point is scaled, then turned, then moved. Another order would give a
    // different matrix as soon as a rotation meets an uneven scale or an offset.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition) *
                            glm::mat4_cast(t.localRotation) *
                            glm::scale(glm::mat4(1.0f), t.localScale);
    // Recurses up to the root, whose parent() is null. The parent's matrix goes on the left
    // because the local values are expressed in the parent's space.
    return t.parent() ? composed(*t.parent()) * local : local;
}

void expectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f) << a.x << " " << a.y << " " << a.z;
}
// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped.
// For unit quaternions the result is 1 just when the rotations match.
void expectNear(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

/// Root -> Middle -> Leaf, each with a pose and scale of its own, plus a second root to move
/// things under.
struct Chain {
    // Members are initialised in the order they are declared: the scene must come before the
    // objects it creates, and a parent before its child. The references point at objects made by
    // the scene, so they are good only while this Chain lives.
    Scene scene{"Transforms", 0};
    GameObject& root = scene.createObject("Root");
    GameObject& middle = scene.createObject("Middle", &root);
    GameObject& leaf = scene.createObject("Leaf", &middle);
    GameObject& other = scene.createObject("Other");

    // The leaf sits off its parent's origin, so turning or scaling an ancestor moves it too.
    // Middle's uneven scale has an evenly scaled root above it and an unrotated leaf below it,
    // which keeps the leaf's world axes perpendicular. Rotating the leaf here would shear its
    // matrix, and the rotation that the first test extracts from it would no longer be valid.
    Chain() {
        root.transform().setLocalPositionAndRotation(
            {1, 2, 3}, glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0))));
        root.transform().setLocalScale({2, 2, 2});
        middle.transform().setLocalPositionAndRotation({0, 1, 0},
                                                       glm::angleAxis(-0.4f, glm::vec3(0, 0, 1)));
        middle.transform().setLocalScale({1, 0.5f, 1});
        leaf.transform().setLocalPosition({0.5f, 0, -1});
        other.transform().setLocalPositionAndRotation({-4, 0, 0},
                                                      glm::angleAxis(1.2f, glm::vec3(0, 1, 0)));
    }
};

TEST(TransformTest, WorldValuesFollowEveryEditAnywhereUpTheChain) {
    struct Case {
        const char* name;
        // Takes the chain as an argument because a new one is built for each case, so no edit sees
        // the result of another.
        std::function<void(Chain&)> edit;
    };
    const Case cases[] = {
        {"root moves",
         [](Chain& c) {
             c.root.transform().setLocalPosition({-3, 0, 5});
         }},
        {"root turns",
         [](Chain& c) {
             c.root.transform().setLocalRotation(glm::angleAxis(2.0f, glm::vec3(0, 1, 0)));
         }},
        {"root grows",
         [](Chain& c) {
             c.root.transform().setLocalScale({3, 3, 3});
         }},
        {"middle set in the world",
         [](Chain& c) {
             // World values set on Middle become new local values under Root, and the leaf must
             // follow those as it follows a local edit.
             c.middle.transform().setPositionAndRotation({9, 9, 9}, glm::quat(1, 0, 0, 0));
         }},
        {"middle moves to another parent",
         [](Chain& c) { c.middle.transform().setParent(&c.other.transform(), false); }},
        {"middle becomes a root", [](Chain& c) { c.middle.transform().setParent(nullptr, false); }},
        {"leaf moves",
         [](Chain& c) {
             c.leaf.transform().setLocalPosition({0, 0, 7});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain;
        Transform& leaf = chain.leaf.transform();
        // Read everything first, so that stale caches would show.
        (void)leaf.position(), (void)leaf.rotation(), (void)leaf.localToWorld();
        const glm::vec3 before = leaf.position();
        c.edit(chain);
        // Composed after the edit and from local values alone, so a cache that missed the edit
        // cannot spoil the expected result as well.
        const glm::mat4 expected = composed(leaf);
        // The fourth column of the matrix holds the translation. It is compared with position()
        // and with localToWorld() separately, as either could be stale alone.
        expectNear(leaf.position(), glm::vec3(expected[3]));
        expectNear(glm::vec3(leaf.localToWorld()[3]), glm::vec3(expected[3]));
        // Normalising the first three columns takes the scale out and leaves a pure rotation,
        // which quat_cast needs.
        expectNear(leaf.rotation(),
                   glm::quat_cast(glm::mat3(glm::normalize(glm::vec3(expected[0])),
                                            glm::normalize(glm::vec3(expected[1])),
                                            glm::normalize(glm::vec3(expected[2])))));
        // If an edit left the leaf in place, stale values would pass the checks above, so each
        // case must move it visibly.
        EXPECT_GT(glm::distance(leaf.position(), before), 0.1f) << "the edit did move the leaf";
    }
}

TEST(TransformTest, WorldSettersUseTheParentAsItIsNow) {
    Chain chain;
    Transform& leaf = chain.leaf.transform();
    const glm::vec3 target{4, -2, 1};
    const glm::quat turn = glm::angleAxis(0.9f, glm::normalize(glm::vec3(0, 1, 1)));
    leaf.setPosition(target);  // caches the parent's inverse
    // Turns the leaf's parent after its inverse was cached. With the old inverse, the next call
    // would compute local values that put the leaf somewhere other than the target.
    chain.middle.transform().setLocalRotation(glm::angleAxis(1.5f, glm::vec3(1, 0, 0)));
    leaf.setPositionAndRotation(target, turn);
    expectNear(leaf.position(), target);
    expectNear(leaf.rotation(), turn);

    // The two-in-one setter is the two setters in a row, bit for bit.
    Chain twin;
    // The twin gets the same turn of Middle but not the leaf's earlier setPosition, so equality
    // also shows that the result does not depend on where the leaf was before.
    twin.middle.transform().setLocalRotation(glm::angleAxis(1.5f, glm::vec3(1, 0, 0)));
    twin.leaf.transform().setRotation(turn);
    twin.leaf.transform().setPosition(target);
    // Compared with ==, without the tolerance of expectNear, so the combined setter must do the
    // same arithmetic and not merely come close.
    EXPECT_EQ(twin.leaf.transform().localPosition, leaf.localPosition);
    EXPECT_EQ(twin.leaf.transform().localRotation, leaf.localRotation);
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseWhenAsked) {
    Chain chain;
    Transform& leaf = chain.leaf.transform();
    const glm::vec3 position = leaf.position();
    const glm::quat rotation = leaf.rotation();
    // With the second argument left out, the world pose is kept and the local values are
    // recomputed under the new parent. The edits in the first test pass false, which keeps the
    // local values and lets the leaf move.
    leaf.setParent(&chain.other.transform());
    expectNear(leaf.position(), position);
    expectNear(leaf.rotation(), rotation);
    expectNear(glm::vec3(leaf.localToWorld()[3]), position);
}

TEST(TransformTest, ParentUnderItsOwnDescendantIsRefusedAndTheTreeStays) {
    Chain chain;
    const glm::vec3 leafAt = chain.leaf.transform().position();
    // A direct child and a grandchild: the check has to look at the whole chain of ancestors, not
    // just one level. Both rounds use the same chain, so the second also shows that the first
    // refusal did no harm.
    for (GameObject* below : {&chain.middle, &chain.leaf}) {
        SCOPED_TRACE(below->name);
        EXPECT_THROW(chain.root.transform().setParent(&below->transform()), std::invalid_argument);
        // The refusal must come before any link is changed, so both ends of the chain are read
        // after the throw.
        EXPECT_EQ(chain.root.transform().parent(), nullptr);
        EXPECT_EQ(chain.leaf.transform().parent(), &chain.middle.transform());
    }
    // Were the loop closed, reading a world value would never come back.
    expectNear(chain.leaf.transform().position(), leafAt);
}

TEST(TransformTest, WatchedTransformsReportEachMoveOnceToTheirScene) {
    struct Case {
        const char* name;
        std::function<void(Chain&)> edit;
        // Names expected from the scene after the edit. A watched transform is listed when
        // anything above it changes, even if the object edited is not watched itself.
        std::vector<std::string> moved;
    };
    // Middle and Leaf are watched; Root and Other are not.
    const Case cases[] = {
        {"an unwatched root moves both",
         [](Chain& c) {
             c.root.transform().setLocalScale({1, 1, 1});
         },
         {"Middle", "Leaf"}},
        {"the leaf alone",
         [](Chain& c) {
             c.leaf.transform().setPosition({0, 0, 0});
         },
         {"Leaf"}},
        {"moved twice, reported once",
         [](Chain& c) {
             c.middle.transform().setLocalPosition({1, 1, 1});
             c.middle.transform().setLocalPosition({2, 2, 2});
         },
         {"Middle", "Leaf"}},
        {"a new parent",
         [](Chain& c) { c.middle.transform().setParent(&c.other.transform()); },
         {"Middle", "Leaf"}},
        {"an unwatched object", [](Chain& c) { c.other.transform().setLocalPosition({}); }, {}},
        {"unwatched again",
         [](Chain& c) {
             // Both stop watching before the root moves, so that move has nobody to report.
             c.leaf.transform().unwatch();
             c.middle.transform().unwatch();
             c.root.transform().setLocalPosition({});
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain;
        chain.middle.transform().watch();
        chain.leaf.transform().watch();
        std::vector<platform::Handle> drained;
        // Draining before the edit makes sure that what is taken afterwards comes from the edit
        // alone.
        chain.scene.takeMovedObjects(drained);  // nothing yet: watching is not a move
        EXPECT_TRUE(drained.empty());

        c.edit(chain);
        chain.scene.takeMovedObjects(drained);
        std::vector<std::string> names;
        for (platform::Handle h : drained)
            names.push_back(static_cast<GameObject*>(platform::resolveHandle(h))->name);
        // Order is left open, but the count is not: an object reported twice would add an extra
        // name and fail.
        EXPECT_THAT(names, testing::UnorderedElementsAreArray(c.moved));

        // Taken means taken: the next move is reported again.
        drained.clear();
        chain.middle.transform().setLocalPosition({5, 5, 5});
        chain.scene.takeMovedObjects(drained);
        // Moving Middle also moves Leaf, hence 2. The cases watch or unwatch the two together, so
        // asking the leaf answers for both.
        EXPECT_EQ(drained.size(), chain.leaf.transform().watched() ? 2u : 0u);
    }
}

}  // namespace
}  // namespace core_test
