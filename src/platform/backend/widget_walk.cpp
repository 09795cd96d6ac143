/*
 * Draws nothing itself: it recurses from the parentless objects of both scenes and calls `visit`
 * for each live, enabled widget. Alpha and button travel down as by-value parameters, so what one
 * branch changes does not reach its siblings.
 */
#include "platform/backend/widget_walk.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/widgets.hpp"

namespace platform::backend {

namespace {

void walk(const GameObject& object, float alpha, const Button* button,
          const std::function<void(const WidgetVisit&)>& visit) {
    if (object.destroyed() || !object.activeSelf()) return;
    // A separate pass before any visit, so a group or button counts for widgets listed earlier on
    // the same object. An inherited alpha of 0.5 and a group of 0.5 give 0.25.
    for (const auto& c : object.components()) {
        auto* group = dynamic_cast<const CanvasGroup*>(c.get());
        if (group && group->alive() && group->enabled()) alpha *= group->alpha;
        auto* b = dynamic_cast<const Button*>(c.get());
        if (b && b->alive() && b->enabled()) button = b;
    }
    for (const auto& c : object.components()) {
        auto* w = dynamic_cast<const Widget*>(c.get());
        if (w && w->alive() && w->enabled()) visit({*w, alpha, button});
    }
    // A copy: a visit never changes the tree, but children may be added by the code it calls.
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) walk(child->gameObject(), alpha, button, visit);
}

}  // namespace

void walkWidgets(Engine& engine, const std::function<void(const WidgetVisit&)>& visit) {
    for (Scene* scene : {&engine.scenes().active(), &engine.scenes().persistent()}) {
        const auto& objects = scene->objects();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const GameObject& o = *objects[i];
            // Objects with a parent are reached by recursion; starting there too would visit them
            // twice.
            if (o.transform().parent() == nullptr) walk(o, 1.0f, nullptr, visit);
        }
    }
}

}  // namespace platform::backend
