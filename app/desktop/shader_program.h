#pragma once
// A linked GLSL program. Attribute locations are fixed in the sources (layout qualifiers); a uniform's
// location is asked of the driver once and remembered, so drawing a frame makes no name lookups in
// the driver.
#include <array>
#include <string>
#include <string_view>

namespace app::desktop {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false with the driver's log in `error` (a fault of ours, never of content).
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
             std::string& error);
  void Use() const;
  // -1 when the program has no such uniform (the driver may drop unused ones). `name` must outlive
  // the program (a string literal).
  int Uniform(const char* name);
  unsigned id() const { return program_; }

 private:
  struct CachedUniform {
    const char* name = nullptr;
    int location = -1;
  };
  unsigned program_ = 0;
  std::array<CachedUniform, 24> uniforms_{};
  std::size_t uniformCount_ = 0;
};

}  // namespace app::desktop
