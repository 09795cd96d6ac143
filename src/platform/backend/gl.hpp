#pragma once
// OpenGL for the desktop backend: the core 3.3 entry points come straight from the GL library
// (GLVND with Mesa exports them), so no loader is needed.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
