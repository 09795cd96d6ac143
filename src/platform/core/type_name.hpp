#pragma once
// Readable class names for log lines ("FreeModeGameManager on GameManager: update: ...").

#include <string>
#include <typeinfo>

namespace platform {

/// The unqualified, demangled class name of a type_info.
std::string readableTypeName(const std::type_info& type);

template <class T>
const std::string& typeName() {
    static const std::string name = readableTypeName(typeid(T));
    return name;
}

}  // namespace platform
