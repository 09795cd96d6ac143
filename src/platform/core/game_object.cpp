/*
 * Caches whether each object is active in its tree and turns changes of that state into lifecycle
 * hooks. setActive stores the object's own flag, refreshHierarchy recomputes the cache down the
 * tree, and Lifecycle then runs hooks if the scene is live.
 */
#include "platform/core/game_object.hpp"

#include "platform/core/lifecycle.hpp"
#include "platform/core/scene.hpp"

namespace platform {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() {
    // Scenes free objects after destroyNow has run their hooks; here only links remain.
    transform_.detachFromParent();
    // Children may outlive this object, so their raw parent pointers must not be left dangling.
    for (Transform* child : transform_.children_) {
        child->parent_ = nullptr;
        child->changed();
    }
}

void GameObject::refreshHierarchy() {
    scene_->markRunningChanged();
    scene_->noteStructureChanged();
    const Transform* p = transform_.parent();
    // Reads the parent's cached flag, so parents are refreshed before children: under a hidden
    // parent, activeSelf_ true still gives false.
    hierarchyActive_ = activeSelf_ && !destroyed_ && (!p || p->gameObject().hierarchyActive_);
    for (Transform* child : transform_.children_) child->gameObject().refreshHierarchy();
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    refreshHierarchy();
    const bool isActive = activeInHierarchy();
    // Showing an object under a hidden parent leaves both values false: the flag is kept, no hook
    // runs.
    if (!scene_->live() || wasActive == isActive) return;
    if (isActive)
        Lifecycle::activateTree(*this);
    else
        Lifecycle::deactivateTree(*this);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    components_.push_back(std::move(component));
    // Comes last, so hooks run here can already find the component through its owner.
    Lifecycle::enable(*components_.back());
}

void GameObject::keepAlive() {
    // Only whole trees travel between scenes: keeping a child keeps its root.
    GameObject* root = this;
    while (root->transform_.parent()) root = &root->transform_.parent()->gameObject();
    // Only the root is marked; a child's own keptAlive() is unchanged by this call.
    root->keepAlive_ = true;
}

}  // namespace platform
