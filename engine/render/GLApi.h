#pragma once
// The OpenGL entry points of this build: OpenGL 3.3 core through libepoxy on a
// desktop, OpenGL ES 3.0 (WebGL 2) in a browser. The renderer uses only what
// both have; a shader's source goes through ShaderPrelude for its #version.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
