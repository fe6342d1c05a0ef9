/*
 * Keeps one GPU copy per mesh, looked up by the mesh's address. Get first decides whether the
 * entry still belongs to this mesh, then uploads when there is no vertex array or the version
 * differs. Upload interleaves the vertices and joins the sub-mesh index lists through one shared
 * staging buffer. Deleting entries needs the owning GL context current, except through Abandon.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::gl {
namespace {

// Eight floats take 32 bytes and the colour 4, giving 36; the attribute offsets 0, 12, 24 and 32
// in Upload must agree with this.
constexpr GLsizei kStride = 36;  // position, normal, uv floats and 4 colour bytes

// Clamping first keeps out-of-range colours from wrapping in the byte; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t Channel(float c) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& [key, gpu] : meshes_) Free(gpu);
}

void GlMeshCache::Free(GlMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
  if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
  gpu = {};
}

GlMesh& GlMeshCache::Get(const Mesh& mesh) {
  // A first lookup creates an empty entry, whose zero vao triggers the upload below.
  GlMesh& gpu = meshes_[&mesh];
  std::weak_ptr<const Mesh> current = mesh.weak_from_this();
  // Two weak pointers share an owner when neither orders before the other, which works even after
  // expiry. Without this test, a new mesh at a reused address with an equal version would be drawn
  // with the old mesh's data.
  const bool replaced = gpu.owned && (gpu.owner.expired() || gpu.owner.owner_before(current) ||
                                      current.owner_before(gpu.owner));
  if (replaced) Free(gpu);
  if (!gpu.vao || gpu.version != mesh.version()) {
    if (!gpu.vao) {
      gpu.owner = current;
      gpu.owned = !current.expired();
    }
    Upload(mesh, gpu);
  }
  return gpu;
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& gpu) {
  const std::size_t n = mesh.vertices.size();
  staging_.resize(n * kStride);
  for (std::size_t i = 0; i < n; ++i) {
    float f[8];
    const Vector3& p = mesh.vertices[i];
    // Attribute arrays may be shorter than the vertex list; the missing entries get an up normal,
    // zero uv and white.
    const Vector3 normal = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
    const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{0, 0};
    f[0] = p.x, f[1] = p.y, f[2] = p.z, f[3] = normal.x, f[4] = normal.y, f[5] = normal.z;
    f[6] = uv.x, f[7] = uv.y;
    std::uint8_t* out = staging_.data() + i * kStride;
    std::memcpy(out, f, sizeof f);
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
    out[32] = Channel(c.r), out[33] = Channel(c.g), out[34] = Channel(c.b), out[35] = Channel(c.a);
  }
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, reinterpret_cast<void*>(32));
    // Attributes 4 to 7 advance once per instance. Only their enable and divisor are set here, so
    // their pointers must be set before drawing.
    for (GLuint k = 0; k < 4; ++k) {
      glEnableVertexAttribArray(4 + k);
      glVertexAttribDivisor(4 + k, 1);
    }
    // The vertex array object records the index buffer binding, so it must be bound at this point.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  } else {
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  }
  const GLenum usage = mesh.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
  // Re-specifying the whole store lets the driver hand us fresh memory instead of waiting.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size()), staging_.data(), usage);
  gpu.vboBytes = staging_.size();

  std::size_t indices = 0;
  for (const auto& list : mesh.subMeshes) indices += list.size();
  // The vertices were already copied by glBufferData, so the staging memory can be reused for
  // indices.
  staging_.resize(indices * sizeof(std::uint32_t));
  gpu.subMeshes.clear();
  std::uint32_t at = 0;
  for (const auto& list : mesh.subMeshes) {
    // Indices past the vertex count would read outside the buffer: they are clamped to vertex 0.
    auto* out = reinterpret_cast<std::uint32_t*>(staging_.data()) + at;
    for (std::size_t i = 0; i < list.size(); ++i) out[i] = list[i] < n ? list[i] : 0u;
    // Ranges count indices, not bytes: lists of 6 and 3 give {0, 6} and {6, 3}.
    gpu.subMeshes.push_back({at, static_cast<std::uint32_t>(list.size())});
    at += static_cast<std::uint32_t>(list.size());
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size()), staging_.data(), usage);
  gpu.iboBytes = staging_.size();
  gpu.version = mesh.version();
  // Unbinding keeps later index buffer binds from changing this mesh's vertex array.
  glBindVertexArray(0);
}

void GlMeshCache::Abandon() { meshes_.clear(); }

void GlMeshCache::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owned && it->second.owner.expired()) {
      Free(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::gl
