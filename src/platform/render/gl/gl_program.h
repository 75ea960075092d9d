#pragma once
// A GL shader program built from dialect-free sources: the bodies carry no
// #version line; the line for the context in use (330 core on the desktop,
// 300 es on GLES and, later, WebGL2) is put in front when the program is built.
// The bodies use only what both dialects share: explicit attribute locations,
// in/out, texture(), one colour output at location 0, default precision
// given by the prefix.
#include <string>
#include <string_view>

#include "platform/render/gl/gl.h"

namespace gs {

class Log;

// The prefix put in front of every shader body for the dialect.
std::string ShaderPrefix(bool gles);

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure logs the compiler's message with the
  // program's name and returns false.
  bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, bool gles, Log& log);
  GLuint Id() const { return program_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  void Use() const { glUseProgram(program_); }

 private:
  GLuint program_ = 0;
};

}  // namespace gs
