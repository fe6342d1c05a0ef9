#pragma once
// GPU copies of meshes, re-uploaded when a mesh's version changes and freed some frames after the
// mesh itself is gone (entries hold a weak pointer, so a new mesh at a recycled address is never
// mistaken for the old one).
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/assets/Mesh.h"

namespace engine::gl {

struct GlMesh {
  std::weak_ptr<const Mesh> owner;
  bool owned = false;  // owner was set (meshes not held by shared_ptr are never swept)
  std::uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::size_t vboBytes = 0, iboBytes = 0;
  struct Range {
    std::uint32_t first, count;
  };
  std::vector<Range> subMeshes;
};

class GlMeshCache {
 public:
  ~GlMeshCache();
  // Binds nothing; returns the up-to-date GPU mesh.
  GlMesh& Get(const Mesh& mesh);
  // Frees the GPU copies of meshes that no longer exist.
  void Sweep();
  // Forgets every GPU object without GL calls (the context that owned them is gone).
  void Abandon();

 private:
  void Upload(const Mesh& mesh, GlMesh& gpu);
  static void Free(GlMesh& gpu);

  std::unordered_map<const Mesh*, GlMesh> meshes_;
  std::vector<std::uint8_t> staging_;
};

}  // namespace engine::gl
