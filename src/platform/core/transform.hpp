#pragma once
// Where an object is: local position, rotation and scale relative to its parent, and the world
// pose derived from them. Parent and child links are kept by the owning GameObjects, which keep
// them consistent when objects are destroyed.
//
// World values are cached. Reading one computes it once from the parent's cached values (the same
// arithmetic as composing the chain afresh, so the results are bit for bit the same); setting a
// local value or re-parenting forgets the cached values of this transform and everything under
// it. The local values therefore change only through the setters; they still read like fields.
//
// Watching: a system that keeps its own copy of where objects are (the physics world) watches
// their transforms. A change to a watched transform's world pose (its own local values, an
// ancestor's, or a new parent) queues its object's handle on the object's scene, once until the
// queue is next taken (Scene::takeMovedObjects), so that the system visits only what moved.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    // The local fields below refer into this object: a copy would refer into the original.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// Read-only views of the local values; set them with setLocalPosition and the like.
    const glm::vec3& localPosition = localPosition_;
    const glm::quat& localRotation = localRotation_;
    const glm::vec3& localScale = localScale_;
    void setLocalPosition(const glm::vec3& position);
    void setLocalRotation(const glm::quat& rotation);
    void setLocalScale(const glm::vec3& scale);
    /// Both at once (one change for the watchers instead of two).
    void setLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    /// Re-parents, keeping the world pose when `keepWorldPose` is set.
    void setParent(Transform* parent, bool keepWorldPose = true);
    /// The first direct child with that name, or nullptr.
    Transform* find(std::string_view childName) const;

    glm::vec3 position() const;
    glm::quat rotation() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    /// Rotation first, then position, as the two calls in that order would (one change for the
    /// watchers instead of two).
    void setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    /// Euler angles in degrees (x, y, z), world.
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    /// The world scale: the local scales multiplied up the tree (rotations leave it alone).
    glm::vec3 lossyScale() const;

    glm::mat4 localToWorld() const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    /// Starts or stops watching (see above). Counted: each watch needs its own unwatch.
    void watch() { ++watchers_; }
    void unwatch();
    bool watched() const { return watchers_ > 0; }

  private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Scene;
    void detachFromParent();
    /// Forgets the cached world values here and below, and queues the watched objects.
    void changed();
    /// The inverse of the parent's localToWorld, for setting world positions under it.
    const glm::mat4& worldToLocal() const;

    // Which cached world values are up to date. A value is only ever cached while its parent's
    // values it was made from are, so a transform with nothing cached has nothing cached below.
    enum Cached : std::uint8_t {
        kMatrix = 1 << 0,
        kPosition = 1 << 1,
        kRotation = 1 << 2,
        kInverse = 1 << 3,
    };

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable std::uint8_t cached_ = 0;
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverse_{1.0f};
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint16_t watchers_ = 0;
    bool queued_ = false;  // its object is in its scene's queue of moved objects
};

}  // namespace platform
