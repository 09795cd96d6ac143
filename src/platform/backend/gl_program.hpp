#pragma once
// Shader programs for the desktop's drawing, written once for GLSL 3.30 core and GLSL ES 3.00:
// only the version line differs, which link() puts in front. Needs a current GL context.

#include <initializer_list>

namespace platform::backend {

/// Compiles the vertex and fragment sources (each a list of parts, joined) and links them;
/// throws std::runtime_error with the driver's message when it refuses.
unsigned linkProgram(bool openGlEs, std::initializer_list<const char*> vertex,
                     std::initializer_list<const char*> fragment);

}  // namespace platform::backend
