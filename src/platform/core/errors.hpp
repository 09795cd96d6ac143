#pragma once
// Faults that scene content or stored values can cause. They are thrown where the fault is found
// and caught at the fault boundary (fault_boundary.hpp), which logs them: one failed callback,
// never a crashed process.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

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

/// Element `index` of a scene array, or IndexOutOfRangeError naming the array.
template <class T>
T& sceneAt(std::vector<T>& array, long long index, const char* arrayName) {
    if (index < 0 || static_cast<std::size_t>(index) >= array.size()) {
        throw IndexOutOfRangeError(std::string("index ") + std::to_string(index) + " is outside " +
                                   arrayName + " (" + std::to_string(array.size()) + " entries)");
    }
    return array[static_cast<std::size_t>(index)];
}

}  // namespace platform
