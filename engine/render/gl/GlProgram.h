#pragma once
// A linked GLSL program with its uniform locations looked up once.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace engine::gl {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with the driver's log written to the engine log.
  bool Build(const std::string& name, const char* vertex, const char* fragment);
  GLuint id() const { return id_; }
  // -1 for uniforms the program does not use (GL ignores those writes).
  GLint Uniform(const char* name);
  // Forgets the program without GL calls (its context is already gone).
  void Abandon() { id_ = 0; }

 private:
  GLuint id_ = 0;
  std::string name_;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::gl
