#pragma once
// Where an object is: local position, rotation and scale relative to its parent. World values are
// derived on demand (the trees are shallow). Parent and child links are kept by the owning
// GameObjects, which keep them consistent when objects are destroyed.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>
#include <vector>

namespace platform {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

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
    /// Euler angles in degrees (x, y, z), world.
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    glm::mat4 localToWorld() const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Scene;
    void detachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace platform
