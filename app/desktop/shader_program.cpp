/*
 * Compiles a vertex and a fragment stage, links them and owns the resulting GL program until it is
 * replaced or destroyed. Build has to succeed before Use and Uniform serve a purpose; Uniform then
 * fills a small cache of locations that belongs to the current program. The GL calls, the
 * destructor's included, need the context current.
 */
#include "app/desktop/shader_program.h"

#include <cstring>

#include <epoxy/gl.h>

namespace app::desktop {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // At least one byte, even when the driver reports no log.
  std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  return log;
}

GLuint Compile(GLenum stage, std::string_view source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexSource,
                          std::string_view fragmentSource, std::string& error) {
  std::string stageError;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, stageError);
  if (vs == 0) {
    error = std::string(name) + " vertex shader: " + stageError;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, stageError);
  if (fs == 0) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + stageError;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only flags it; the driver frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = std::string(name) + " program: " + InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  // The old program goes only after the new one has linked, so a failed Build leaves the previous
  // program and its cached locations usable.
  if (program_ != 0) glDeleteProgram(program_);
  program_ = program;
  uniformCount_ = 0;
  return true;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

int ShaderProgram::Uniform(const char* name) {
  for (std::size_t i = 0; i < uniformCount_; ++i) {
    // The pointer test is a shortcut for a repeated literal; strcmp catches equal names stored at
    // different addresses.
    if (uniforms_[i].name == name || std::strcmp(uniforms_[i].name, name) == 0) return uniforms_[i].location;
  }
  const int location = glGetUniformLocation(program_, name);
  // A missing uniform's -1 is cached too. Once the array is full, further names still work but ask
  // the driver on each call.
  if (uniformCount_ < uniforms_.size()) uniforms_[uniformCount_++] = {name, location};
  return location;
}

}  // namespace app::desktop
