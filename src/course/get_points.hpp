#pragma once
// GetPoints: the stunt points of the player's vehicle. A pickup tagged "point" gives 20, knocking
// a ball tagged "football" 10 and a bottle tagged "bottle" 20, each once. A prop with one of the
// fourteen prop tags is smashed on contact: it goes and a replacement takes its place. Points and
// smashes show effect objects that go again a second later. Objects tagged "destroy" are taken
// away, one after another, about 2 s after each is first found.

#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace platform {
class Collider;
struct Collision;
}  // namespace platform

namespace game {

class GetPoints : public platform::Behaviour<GetPoints> {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    /// The GetPoints created last: the end zone reads its score.
    static platform::Ref<GetPoints> instance;

    int score = 0;
    ObjectRef foot;                        // shown when a ball is hit
    ObjectRef tri;                         // shown when a pickup is taken or a bottle hit
    ObjectRef prefab;                      // copied at each pickup
    std::vector<ObjectRef> particles;      // entry x is placed and shown at each point
    std::vector<ObjectRef> itemprops;      // entry k replaces a smashed prop of tag number k
    std::vector<ObjectRef> itemparticles;  // entry i is shown at each smash (at least 5)
    int i = 0;
    int temp = 0;  // not read
    int x = 0;
    ObjectRef DestroyObj;

    void awake() override;
    void fixedUpdate() override;
    void onCollisionEnter(const platform::Collision& collision) override;
    void onTriggerEnter(platform::Collider& other) override;

    /// The number k of a prop tag ("speed10" is 0, ..., "detour" is 13), or -1.
    static int propNumber(std::string_view tag);
    static constexpr int kPropTags = 14;

  private:
    /// A ball or bottle knocked, or a pickup taken: the effect at `at`, and the points.
    void scoreAt(platform::GameObject& what, int points);
    void smash(platform::GameObject& prop, int k);
    platform::Sequence off();
};

}  // namespace game
