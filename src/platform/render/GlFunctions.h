#pragma once

// GL ES 3.0 for the engine's drawing code: include this, never <GLES3/gl3.h> on its own. The
// program does not link the GL library; SDL opens it with the window, and Display::open fills these
// pointers from the context it made. Code inside namespace engine calls them by their usual names
// (glDrawArrays(...)); elsewhere (tests) name them engine::gl::glDrawArrays or say
// `using namespace engine::gl`. Until a display opens, and after it closes, every entry point does
// nothing and returns zero, as GL does with no current context.
#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

namespace engine {

namespace gl {

#define GRIP_GL(name, type) extern type name;
#include "platform/render/GlFunctionList.h"
#undef GRIP_GL

// Fills every entry point from lookup (the GL library's or the window system's function finder).
// Returns the number it could not find; those stay doing nothing. missing names the first.
int load(void* (*lookup)(const char* name), const char** missing = nullptr);
// Back to doing nothing: the display's GL library is about to close.
void unload();

} // namespace gl

using namespace gl;

} // namespace engine
