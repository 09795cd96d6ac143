#pragma once
// The widget tree in drawing order: the open scene's objects, then the kept-alive ones, each
// root followed by its children depth first. An inactive object is left out with everything
// under it; a disabled widget is left out alone. The painter and the pointer both walk it, so
// what is drawn on top is what a tap reaches.

#include <functional>

namespace platform {
class Engine;
class Widget;
class Button;
}  // namespace platform

namespace platform::backend {

struct WidgetVisit {
    const Widget& widget;
    float alpha;                 // product of the CanvasGroups above and on its object
    const Button* insideButton;  // the nearest Button on this object or above, if any
};

void walkWidgets(Engine& engine, const std::function<void(const WidgetVisit&)>& visit);

}  // namespace platform::backend
