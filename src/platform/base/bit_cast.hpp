#pragma once
// std::bit_cast where the standard library has it, and the same thing by memcpy where it does
// not yet (the browser build's libc++ 13): a value's bits read as another type of the same size.

#include <bit>
#include <cstring>
#include <type_traits>

namespace platform {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) To bitCast(const From& from)
noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

}  // namespace platform
