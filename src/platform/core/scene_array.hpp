#pragma once
// Reading an array that scene content filled (a list of bikes, of spawn points, of checkpoint
// lights): an index past either end is the content's fault, so it throws for the fault boundary
// to log instead of reading outside the array.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/errors.hpp"

namespace platform {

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
