#pragma once
// A texture the GPU draws into: a camera with a target texture renders there instead of the
// screen, and materials can sample it ("_ReflectionTex"). Its pixels never come back to the CPU.
#include <string>

#include "engine/assets/Texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 24);

  int depthBits() const { return depthBits_; }
  bool isPowerOfTwo = false;
  bool isRenderTexture() const override { return true; }

  // Resizing keeps the object (materials keep pointing at it); the GPU storage is rebuilt.
  void SetSize(int width, int height);
  // Bumped by the renderer after each render into it.
  std::uint64_t renderCount() const { return renderCount_; }
  void MarkRendered() { ++renderCount_; }

 private:
  int depthBits_;
  std::uint64_t renderCount_ = 0;
};

}  // namespace engine
