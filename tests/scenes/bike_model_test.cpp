// The drawn bikes: each part's mesh sits on its physics part (the tyre where the wheel collides,
// the frame between the wheels), and the eight motorbikes of the garage differ in shape, not
// only in paint.

#include <gmock/gmock.h>

#include <set>

#include "platform/core/game_object.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/store/progress_store.hpp"
#include "scenes/bike_model.hpp"
#include "scenes/data_folder_fixture.hpp"

namespace {

using platform::meshes::bounds;

class BikeModel : public data_testing::DataFolderTest {};

TEST_F(BikeModel, EveryPartIsDrawnWhereItsBodyIs) {
    const game::VehicleCatalogue c = game::loadVehicleCatalogue();
    for (const auto* list : {&c.motorbikes, &c.bicycles})
        for (const game::VehicleDef& def : *list) {
            SCOPED_TRACE(def.name);
            const auto pieces = game::machinePieces(def);
            ASSERT_EQ(pieces.size(), 5u);
            for (const game::BikePiece& p : pieces) {
                ASSERT_TRUE(p.mesh);
                EXPECT_FALSE(p.mesh->indices.empty()) << p.part;
            }
            // The wheels' meshes are centred on their axles and as big as the colliding wheel.
            const auto [low, high] = bounds(*pieces[3].mesh);
            EXPECT_NEAR(high.x, def.wheelRadius, 0.02f) << "the tyre's outside";
            EXPECT_NEAR(low.x, -def.wheelRadius, 0.02f);
            EXPECT_NEAR(high.y, def.wheelRadius, 0.02f);
            // The frame, in the vehicle's space, lies between the axles and above the ground.
            const auto [fLow, fHigh] = bounds(*pieces[0].mesh);
            const glm::vec3 at = pieces[0].at;
            EXPECT_GT(fLow.x + at.x, -def.wheelBase * 0.5f - def.wheelRadius - 0.3f);
            EXPECT_LT(fHigh.x + at.x, def.wheelBase * 0.5f + def.wheelRadius);
            EXPECT_GT(fLow.y + at.y, 0.0f) << "nothing of the frame below the tyres' contact";
        }
}

TEST_F(BikeModel, TheEightMotorbikesDifferInShape) {
    const game::VehicleCatalogue c = game::loadVehicleCatalogue();
    std::set<std::pair<std::size_t, float>> shapes;
    for (const game::VehicleDef& def : c.motorbikes) {
        const auto pieces = game::machinePieces(def);
        const auto [low, high] = bounds(*pieces[0].mesh);
        shapes.insert({pieces[0].mesh->vertices.size(), high.y - low.y});
    }
    EXPECT_EQ(shapes.size(), c.motorbikes.size()) << "two bikes share a frame";
}

TEST_F(BikeModel, AGameWithoutAWindowMakesNoneOfItsMeshes) {
    // Headless nothing is drawn, so no bike, rider or piece of the level spends the time to make
    // the mesh it would be drawn with: a mesh is made when it is first drawn.
    registerGameScenes();
    for (const char* scene : {"Level1", "Gameplay", "Mainmenu"}) {
        SCOPED_TRACE(scene);
        engine().store().setInt("Level", 1);
        ASSERT_TRUE(engine().scenes().switchNow(scene));
        frames(30);
        int renderers = 0, made = 0;
        for (const auto& o : engine().scenes().active().objects())
            for (const platform::MeshRenderer* r : o->getComponents<platform::MeshRenderer>()) {
                if (!r->mesh) continue;
                ++renderers;
                if (r->mesh.made()) ++made;
            }
        EXPECT_GT(renderers, 20) << "the scene shows meshes of its own";
        EXPECT_EQ(made, 0);
    }
}

TEST(RiderModel, LimbsReachTheirJointsWithAGloveOrBootAtTheEnd) {
    // A limb 0.4 long: the piece spans its length (ends overlap the next limb a little), and
    // a boot points its toe forward past the shin's end.
    const auto plain =
        game::limbMesh(0.4f, 0.05f, 0.04f, glm::vec3(1), game::LimbEnd::None, {1, 0, 0});
    const auto [low, high] = bounds(*plain);
    EXPECT_NEAR(high.x - low.x, 0.4f + 0.05f * 0.6f + 0.04f * 0.6f, 0.01f);
    const auto boot =
        game::limbMesh(0.4f, 0.05f, 0.04f, glm::vec3(1), game::LimbEnd::Boot, {0, 1, 0});
    EXPECT_GT(bounds(*boot).second.y, 0.1f) << "the toe points along `forward`";
}

}  // namespace
