/*
 * Turns a caught exception into one error line in the log, naming either a component and its
 * object or a plain source.
 */
#include "platform/core/fault_boundary.hpp"

#include <string>

#include "platform/base/log.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"

namespace platform {

namespace {
// An exception_ptr cannot be read directly, so it is thrown again to learn its type. The text is
// returned as a string of its own, since what() points into the exception.
std::string whatOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown exception";
}
}  // namespace

void reportFault(std::string_view source, std::string_view hook, std::exception_ptr error) {
    log::error("Core", "{}: {}: {}", source, hook, whatOf(error));
}

void reportFault(const Component* component, std::string_view className, std::string_view hook,
                 std::exception_ptr error) {
    const std::string what = whatOf(error);
    std::string cls = component ? component->className() : std::string(className);
    std::string object = component && component->hasOwner() ? component->gameObject().name
                                                            : std::string("(destroyed object)");
    log::error("Core", "{} on {}: {}: {}", cls, object, hook, what);
}

}  // namespace platform
