/*
 * Turns a vertex and a fragment body into one linked GL program. Build puts the same dialect
 * prefix before both, compiles each through Compile and links them; a failure at any step is
 * logged, frees what was made so far and leaves program_ at 0.
 */
#include "platform/render/gl/gl_program.h"

#include <vector>

#include "platform/core/log.h"

namespace gs {
namespace {

// Returns a shader the caller must delete, or 0 with the driver's message in `error`.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so a log of length 0 still reads as an empty string.
    std::vector<char> message(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, message.data());
    error = message.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::string ShaderPrefix(bool gles) {
  // GLSL wants #version before all else, and ES fragment shaders have no default float precision.
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n"
              : "#version 330 core\n";
}

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, bool gles,
                      Log& log) {
  const std::string prefix = ShaderPrefix(gles);
  std::string error;
  GLuint vs = Compile(GL_VERTEX_SHADER, prefix + std::string(vertexBody), error);
  if (!vs) {
    log.Write("Shader \"" + std::string(name) + "\" (vertex) does not compile: " + error);
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, prefix + std::string(fragmentBody), error);
  if (!fs) {
    glDeleteShader(vs);
    log.Write("Shader \"" + std::string(name) + "\" (fragment) does not compile: " + error);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char message[2048] = {};
    glGetProgramInfoLog(program_, sizeof message, nullptr, message);
    log.Write("Shader \"" + std::string(name) + "\" does not link: " + message);
    glDeleteProgram(program_);
    // Keeps the destructor from deleting the same name again.
    program_ = 0;
    return false;
  }
  return true;
}

}  // namespace gs
