#pragma once
// ContactRelay: hands the contact events of one part of a vehicle to the components on the
// vehicle's root, which has no collider of its own. A bike is several bodies (frame, forks,
// wheels) under one root, and an event only reaches the object of the collider and of its body;
// the course's sensors on the root (points, zones, drops, balls and bottles) hear them through
// this. One part relays the triggers (the sensor shell around the whole bike, so that a zone
// entered by frame, wheels and shell at once still counts once); the solid parts relay their
// collisions, which their receivers count once each (a ball or bottle scored is re-tagged).

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Collider;
struct Collision;
}  // namespace platform

namespace game {

class ContactRelay : public platform::Behaviour<ContactRelay> {
  public:
    platform::Ref<platform::GameObject> target;  // the vehicle's root
    bool triggers = false;                       // relays trigger enter and exit
    bool collisions = false;                     // relays collision enter

    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
    void onCollisionEnter(const platform::Collision& collision) override;
    void remapRefs(const platform::RefRemap& map) override { remap(target, map); }

  private:
    template <class Call>
    void relay(const char* hook, Call call);
};

}  // namespace game
