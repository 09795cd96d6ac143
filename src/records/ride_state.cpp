/*
 * Walks a vehicle's object tree once to list its rigid bodies, then reads that list to hash the
 * ride or to sample poses. The order of the list matters to both: the hash takes the bodies in
 * sequence, and a pose is matched to its part by index alone.
 */
#include "records/ride_state.hpp"

#include "platform/core/transform.hpp"

namespace game {

namespace {

void collect(const platform::GameObject& o, BodyRefs& into) {
    if (auto* body = o.getComponent<platform::RigidBody>()) into.emplace_back(body);
    for (const platform::Transform* child : o.transform().children())
        collect(child->gameObject(), into);
}

void addVec(Fnv64& h, const glm::vec3& v) {
    h.addValue(v.x);
    h.addValue(v.y);
    h.addValue(v.z);
}

}  // namespace

BodyRefs bikeBodies(const platform::GameObject& vehicle) {
    BodyRefs bodies;
    collect(vehicle, bodies);
    return bodies;
}

std::uint64_t rideStateHash(const BodyRefs& bodies) {
    Fnv64 h;
    for (const auto& ref : bodies) {
        const platform::RigidBody* b = ref.get();
        if (!b) {
            // A lost body still leaves one byte, so losing it changes what is hashed.
            h.addValue(std::uint8_t{0xDE});
            continue;
        }
        const platform::Transform& t = b->transform();
        addVec(h, t.position());
        const glm::quat q = t.rotation();
        h.addValue(q.w);
        h.addValue(q.x);
        h.addValue(q.y);
        h.addValue(q.z);
        addVec(h, b->velocity());
        addVec(h, b->angularVelocity());
    }
    return h.value();
}

void appendPoses(const BodyRefs& bodies, std::vector<PartPose>& into) {
    // Samples lie end to end in blocks of bodies.size(): with 5 bodies and first at 10, part 2 of
    // the previous sample is at 10 - 5 + 2 = 7.
    const std::size_t first = into.size();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (const platform::RigidBody* b = bodies[i].get())
            into.push_back({b->transform().position(), b->transform().rotation()});
        else  // gone: stands where it stood in the sample before, if there was one
            into.push_back(first >= bodies.size() ? into[first - bodies.size() + i] : PartPose{});
    }
}

}  // namespace game
