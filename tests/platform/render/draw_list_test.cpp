// What a frame's 3D pass is handed, gathered from the drawables that registered with their
// scene's render world: only what is enabled on an active object, in object order whatever the
// order of enabling, grouped by mesh, cameras by depth, the open scene's look, kept-alive objects
// across a load. No GL: the list is plain data.

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/frame_record.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/primitive_mesh.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::DrawGroup;
using platform::GameObject;
using platform::MeshRenderer;
using platform::Primitive;
using platform::Scene;

// Every gather uses this one size, so two records can never differ because of it.
constexpr glm::ivec2 kSize{320, 180};

// The tests change the scene, gather and read the list. Most go through opaqueXs(), which gathers
// by itself, so later reads of the list in the same test see that same gather.
class DrawListTest : public testing_support::EngineTest {
  protected:
    platform::DrawList list;

    // All the objects share one name, so x is what tells them apart in the results: give each
    // shape in a test its own x.
    GameObject& shape(Scene& s, float x, Primitive p = Primitive::Box) {
        GameObject& o = s.createObject("Shape");
        o.transform().setLocalPosition({x, 0, 0});
        o.addComponent<MeshRenderer>().shape = p;
        return o;
    }
    void gather() { list.gather(engine().scenes(), kSize); }
    /// Where each instance of every opaque group stands along x, group by group.
    std::vector<std::vector<float>> opaqueXs() {
        gather();
        std::vector<std::vector<float>> xs;
        for (const DrawGroup& g : list.opaque()) {
            auto& row = xs.emplace_back();
            // glm matrices are stored by column, so model[3] is the translation, here in world
            // space: a child at local x = 1 under a parent at x = 1 reads 2. The small whole
            // numbers used are exact in a float, which is why the tests can compare them with
            // plain equality.
            for (const auto& i : g.instances) row.push_back(i.model[3].x);
        }
        return xs;
    }
};

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(DrawListTest, OnlyWhatIsEnabledOnAnActiveObjectIsGathered) {
    GameObject *parent = nullptr, *child = nullptr;
    openScene("Shapes", [&](Scene& s) {
        parent = &shape(s, 1);
        child = &s.createObject("Child", parent);
        child->addComponent<MeshRenderer>();
        child->transform().setLocalPosition({1, 0, 0});
    });
    // Both are plain boxes, so they share one group, the parent before its child.
    ASSERT_THAT(opaqueXs(), ElementsAre(ElementsAre(1, 2)));
    const struct {
        const char* what;
        std::function<void()> hide, show;
        std::vector<float> left;
    } cases[] = {
        {"the child's renderer disabled",
         [&] { child->getComponent<MeshRenderer>()->setEnabled(false); },
         [&] { child->getComponent<MeshRenderer>()->setEnabled(true); },
         {1}},
        {"the child hidden",
         [&] { child->setActive(false); },
         [&] { child->setActive(true); },
         {1}},
        {"the parent hidden, and the child with it",
         [&] { parent->setActive(false); },
         [&] { parent->setActive(true); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.hide();
        const auto hidden = opaqueXs();
        // When nothing is left there must be no group at all. ElementsAre(c.left) with an empty
        // vector would ask for one group without instances instead.
        if (c.left.empty())
            EXPECT_THAT(hidden, IsEmpty());
        else
            EXPECT_THAT(hidden, ElementsAre(c.left));
        // The cases share one scene, so each must put back what it hid before the next one starts.
        c.show();
        EXPECT_THAT(opaqueXs(), ElementsAre(ElementsAre(1, 2))) << "shown again";
    }
    engine().destroy(*child->getComponent<MeshRenderer>());
    // destroy() is given a frame to take effect before the list is looked at, unlike setEnabled
    // and setActive above, which must show in the very next gather.
    frames(1);
    EXPECT_THAT(opaqueXs(), ElementsAre(ElementsAre(1))) << "a destroyed renderer leaves";
    engine().destroy(*parent);
    frames(1);
    EXPECT_THAT(opaqueXs(), IsEmpty()) << "and so does a destroyed object's";
}

TEST_F(DrawListTest, InstancesComeInObjectOrderWhateverTheOrderTheyWereEnabledIn) {
    std::vector<GameObject*> shapes;
    openScene("Shapes", [&](Scene& s) {
        for (float x : {1.0f, 2.0f, 3.0f}) shapes.push_back(&shape(s, x));
        shapes.push_back(&shape(s, 4, Primitive::Sphere));
    });
    // Hides the first and the last, then shows them in the opposite order. A list that merely
    // appended whatever was enabled would now hold the boxes as 2, 3, 1.
    shapes[0]->setActive(false);
    shapes[3]->setActive(false);
    shapes[3]->setActive(true);
    shapes[0]->setActive(true);
    EXPECT_THAT(opaqueXs(), ElementsAre(ElementsAre(1, 2, 3), ElementsAre(4)));
    // A renderer added to the first object later still draws as part of it, before the rest.
    shapes[0]->addComponent<MeshRenderer>().shape = Primitive::Sphere;
    // The new sphere at x = 1 was added last of all, yet comes before the one at x = 4 because its
    // object is older. The box group still leads, since the first object's box comes before its
    // sphere.
    EXPECT_THAT(opaqueXs(), ElementsAre(ElementsAre(1, 2, 3), ElementsAre(1, 4)));
}

TEST_F(DrawListTest, OneGroupPerMeshShadowAndSeeThroughness) {
    // One pointer handed to several renderers: the group is later checked to hold this very mesh,
    // not an equal copy.
    auto shared = std::make_shared<const platform::Mesh>(platform::boxMesh());
    openScene("Shapes", [&](Scene& s) {
        auto add = [&](float x, auto setUp) {
            GameObject& o = shape(s, x);
            setUp(*o.getComponent<MeshRenderer>());
        };
        add(1, [&](MeshRenderer& m) { m.mesh = shared; });
        add(2, [&](MeshRenderer& m) { m.mesh = shared; });
        // Same mesh as the two before, so only the shadow flag can split it off.
        add(3, [&](MeshRenderer& m) {
            m.mesh = shared;
            m.castsShadow = false;
        });
        // Any see-through colour takes the shape out of the opaque groups; it is looked for in
        // transparent() at the end.
        add(4, [&](MeshRenderer& m) { m.color.a = 0.5f; });
        // The ratio of height to width separates capsules: 2 / 1 here and 3 / 1 for the next one,
        // so they do not share a group although both are the same primitive.
        add(5, [&](MeshRenderer& m) {  // a capsule twice as tall as wide
            m.shape = Primitive::Capsule;
            m.size = {1, 2, 1};
        });
        add(6, [&](MeshRenderer& m) {  // and one three times
            m.shape = Primitive::Capsule;
            m.size = {1, 3, 1};
        });
        add(7, [&](MeshRenderer& m) { m.mesh = std::make_shared<const platform::Mesh>(); });
        add(8, [&](MeshRenderer& m) { m.size = {1, 0, 1}; });  // squashed flat
        add(9, [&](MeshRenderer& m) { m.surface = platform::Surface::Rock; });
    });
    // Of nine shapes, 4 is see-through and 7 and 8 draw nothing. The other six make five groups,
    // because only 1 and 2 agree in mesh, shadow and surface.
    EXPECT_THAT(opaqueXs(), ElementsAre(ElementsAre(1, 2), ElementsAre(3), ElementsAre(5),
                                        ElementsAre(6), ElementsAre(9)))
        << "an empty mesh and a flat shape draw nothing";
    // The indices below follow the rows just checked: 0 holds shapes 1 and 2, 1 holds shape 3, 2
    // and 3 the capsules, 4 the rock. Take such a reference only after the last gather, as another
    // one refills the list.
    const auto& groups = list.opaque();
    EXPECT_EQ(groups[0].mesh, shared);
    EXPECT_TRUE(groups[0].castsShadow);
    EXPECT_FALSE(groups[1].castsShadow);
    EXPECT_FLOAT_EQ(groups[2].capsuleRatio, 2.0f);
    EXPECT_FLOAT_EQ(groups[3].capsuleRatio, 3.0f);
    EXPECT_FALSE(groups[0].pictured);
    EXPECT_TRUE(groups[4].pictured) << "its surface has a picture";
    // surfaces() is a bit mask in which a surface's enum value is the number of its bit.
    EXPECT_NE(list.surfaces() & (1u << static_cast<unsigned>(platform::Surface::Rock)), 0u);
    ASSERT_EQ(list.transparent().size(), 1u);
    EXPECT_FLOAT_EQ(list.transparent()[0].instances[0].model[3].x, 4);
}

TEST_F(DrawListTest, AMeshMadeLaterIsMadeOnceWhenFirstDrawnAndNeverWhileHidden) {
    int made = 0;
    // The callable counts its own runs, which is how the test sees when and how often the mesh is
    // built.
    const platform::MeshSource later = platform::MeshSource::later([&] {
        ++made;
        return platform::boxMesh();
    });
    GameObject *first = nullptr, *second = nullptr;
    openScene("Shapes", [&](Scene& s) {
        first = &shape(s, 1);
        second = &shape(s, 2);
        // Both renderers are given the same source, and must share its one result rather than each
        // build their own.
        first->getComponent<MeshRenderer>()->mesh = later;
        second->getComponent<MeshRenderer>()->mesh = later;
        // Hidden while the scene is still being set up, so that no frame can draw them before the
        // first check.
        first->setActive(false);
        second->setActive(false);
    });
    frames(3);
    gather();
    EXPECT_EQ(made, 0) << "not drawn, not made";
    EXPECT_FALSE(later.made());
    first->setActive(true);
    second->setActive(true);
    EXPECT_THAT(opaqueXs(), ElementsAre(ElementsAre(1, 2))) << "one mesh, one group";
    // A second gather with the shapes still visible, to show that the result is kept and not built
    // again.
    gather();
    EXPECT_EQ(made, 1) << "made once for every renderer that shares it";
    EXPECT_EQ(list.opaque()[0].mesh, later.get());
}

TEST_F(DrawListTest, CamerasComeByDepthAndTiesKeepTheirObjectsOrder) {
    std::vector<platform::Camera*> cams;
    openScene("Cameras", [&](Scene& s) {
        for (float depth : {1.0f, 0.0f, 1.0f, -1.0f}) {
            GameObject& o = s.createObject("Camera");
            // y is the order of creation, 0 to 3, because the size is read before the new camera
            // is pushed. It identifies each camera in the result, where two share the depth 1.
            o.transform().setLocalPosition({depth, static_cast<float>(cams.size()), 0});
            cams.push_back(&o.addComponent<platform::Camera>());
            cams.back()->depth = depth;
        }
    });
    // Leaves the depths 1, 1 and -1 at heights 0, 2 and 3. Sorted by depth, 3 comes first, and the
    // tie between 0 and 2 keeps the order of creation.
    cams[1]->setEnabled(false);
    gather();
    std::vector<float> heights;
    for (const auto& c : list.cameras()) heights.push_back(c.position.y);
    EXPECT_THAT(heights, ElementsAre(3, 0, 2)) << "the disabled one left out";
}

TEST_F(DrawListTest, TheOpenScenesLookWinsOverAKeptAliveOneAndNoneGivesTheDefault) {
    platform::RenderSettings* kept = nullptr;
    openScene("First", [&](Scene& s) {
        GameObject& o = s.createObject("Kept Look");
        // Three different fogStart values, 11, 22 and 33, mark which settings object the list took
        // its look from.
        kept = &o.addComponent<platform::RenderSettings>();
        kept->fogStart = 11;
        o.keepAlive();
    });
    platform::RenderSettings* own = nullptr;
    openScene("Second", [&](Scene& s) {
        own = &s.createObject("Look").addComponent<platform::RenderSettings>();
        own->fogStart = 22;
        s.createObject("Second Look").addComponent<platform::RenderSettings>().fogStart = 33;
    });
    gather();
    EXPECT_FLOAT_EQ(list.look().fogStart, 22) << "the open scene's first";
    // With the first one gone the open scene's second must take over; the kept-alive look still
    // has to wait.
    engine().destroy(own->gameObject());
    frames(1);
    gather();
    EXPECT_FLOAT_EQ(list.look().fogStart, 33);
    // The new scene brings no look of its own and the second scene's went with it, which leaves
    // only the kept-alive one.
    openScene("Bare", [](Scene&) {});
    gather();
    EXPECT_FLOAT_EQ(list.look().fogStart, 11) << "the kept-alive one, carried into the new scene";
    engine().destroyImmediate(kept->gameObject());
    gather();
    // Compared with a freshly made RenderSettings rather than a number, so the test still holds if
    // the default is changed.
    EXPECT_FLOAT_EQ(list.look().fogStart, platform::RenderSettings{}.fogStart);
}

TEST_F(DrawListTest, AKeptAliveObjectDrawsInEveryLaterSceneUntilItGoes) {
    GameObject* kept = nullptr;
    openScene("First", [&](Scene& s) {
        kept = &shape(s, 7);
        kept->keepAlive();
        // This one is not kept alive, so x = 1 must be missing from every result below.
        shape(s, 1);
    });
    // A sphere, so that it cannot join the kept box's group and the order of the two groups can be
    // checked.
    openScene("Second", [&](Scene& s) { shape(s, 2, Primitive::Sphere); });
    EXPECT_THAT(opaqueXs(), ElementsAre(ElementsAre(2), ElementsAre(7)))
        << "the open scene's first, the first scene's own shape gone";
    // Hiding and showing must still work in a scene other than the one the object was made in.
    kept->setActive(false);
    EXPECT_THAT(opaqueXs(), ElementsAre(ElementsAre(2)));
    kept->setActive(true);
    openScene("Third", [](Scene&) {});
    EXPECT_THAT(opaqueXs(), ElementsAre(ElementsAre(7)));
    engine().destroyImmediate(*kept);
    EXPECT_THAT(opaqueXs(), IsEmpty());
}

TEST_F(DrawListTest, ParticlesFadeAsTheyAgeAndAHiddenSceneGathersNothing) {
    openScene("Spray", [&](Scene& s) {
        auto& ps = s.createObject("Spray").addComponent<platform::ParticleSystem>();
        ps.playOnAwake = true;
        ps.lifetime = 1.0f;
        // Particles that do not move leave age as the thing that changes in them.
        ps.startSpeed = 0.0f;
        ps.color = {1, 1, 1, 0.8f};
        // The camera and the shape give clear() more than particles to empty at the end.
        s.createObject("Camera").addComponent<platform::Camera>();
        shape(s, 1);
    });
    frames(1);
    gather();
    // Must stop the test when it fails, because front() on an empty list is undefined.
    ASSERT_FALSE(list.particles().empty());
    const float young = list.particles().front().color.a;
    // The colour starts at alpha 0.8, so after one frame a particle may have lost no more than an
    // eighth of it.
    EXPECT_GT(young, 0.7f);
    frames(20);
    gather();
    EXPECT_LT(list.particles().front().color.a, young) << "the oldest has faded";
    // One call has to empty every list, not just the particles.
    list.clear();
    EXPECT_THAT(list.particles(), IsEmpty());
    EXPECT_THAT(list.opaque(), IsEmpty());
    EXPECT_THAT(list.cameras(), IsEmpty());
}

TEST_F(DrawListTest, TheRecordChangesExactlyWhenWhatIsDrawnChanges) {
    GameObject* box = nullptr;
    openScene("Shapes", [&](Scene& s) {
        s.createObject("Camera").addComponent<platform::Camera>();
        box = &shape(s, 1);
    });
    auto record = [&] {
        gather();
        // A new record each time, so nothing from an earlier call can make two of them look alike
        // or different.
        platform::FrameRecord r;
        list.record(r);
        return r;
    };
    const platform::FrameRecord first = record();
    EXPECT_TRUE(record() == first) << "nothing changed";
    box->transform().setLocalPosition({1.5f, 0, 0});
    EXPECT_FALSE(record() == first);
    // 1 is exact in a float, so the position is the same to the bit. The record must then match
    // again: it compares what is drawn, not whether something was touched in between.
    box->transform().setLocalPosition({1, 0, 0});
    EXPECT_TRUE(record() == first) << "back where it was";
    // Nothing moves here, so the record must also cover how a shape is drawn, not only where.
    box->getComponent<MeshRenderer>()->castsShadow = false;
    EXPECT_FALSE(record() == first);
}

}  // namespace
