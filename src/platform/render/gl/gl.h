#pragma once
// Where every GL call comes from. The renderer keeps to what GL 3.3 core,
// GLES 3.0 and WebGL2 share, so one set of declarations serves them all:
// libepoxy on the desktop (it resolves either desktop GL or GLES at run time),
// the browser's WebGL2 through Emscripten's GLES 3.0 header.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
