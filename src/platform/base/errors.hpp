#pragma once
// Faults that scene content, stored values or data files can cause. They are thrown where the
// fault is found and caught at the fault boundary (platform/core/fault_boundary.hpp), which logs
// them: one failed callback, never a crashed process.

#include <stdexcept>

namespace platform {

/// Use of a reference whose object is gone or was never set.
struct MissingReferenceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// An index outside a scene array.
struct IndexOutOfRangeError : std::out_of_range {
    using std::out_of_range::out_of_range;
};

/// Bad data in a file a scene is built from: the scene is refused, the game goes on.
struct SceneDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace platform
