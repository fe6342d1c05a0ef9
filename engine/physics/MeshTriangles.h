// The triangles of a triangle mesh's one part, read as Bullet's mesh walk reads them: float
// vertices, 16- or 32-bit indices, the mesh's scaling applied. The ray walk and the height grid
// both read through it. Most rays end before any leaf, so the part is opened at the first read.
#pragma once

#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>
#include <LinearMath/btVector3.h>

namespace engine {

class TriangleSource {
 public:
  explicit TriangleSource(const btStridingMeshInterface& mesh) : mesh_(mesh) {}
  ~TriangleSource() {
    if (open_) mesh_.unLockReadOnlyVertexBase(0);
  }
  TriangleSource(const TriangleSource&) = delete;
  TriangleSource& operator=(const TriangleSource&) = delete;

  // False for a layout this reader does not know (nothing is read then).
  bool Read(int triangle, btVector3 out[3]) {
    if (!Open()) return false;
    const unsigned char* face = indices_ + triangle * indexStride_;
    const btVector3& scaling = mesh_.getScaling();
    for (int j = 2; j >= 0; --j) {
      const int index = indexType_ == PHY_SHORT ? reinterpret_cast<const unsigned short*>(face)[j]
                                                : static_cast<int>(reinterpret_cast<const unsigned int*>(face)[j]);
      const float* v = reinterpret_cast<const float*>(vertices_ + index * vertexStride_);
      out[j] = btVector3(v[0] * scaling.getX(), v[1] * scaling.getY(), v[2] * scaling.getZ());
    }
    return true;
  }

  // The part's triangles; 0 for a layout this reader does not know.
  int count() { return Open() ? faceCount_ : 0; }

 private:
  bool Open() {
    if (!open_) {
      mesh_.getLockedReadOnlyVertexIndexBase(&vertices_, vertexCount_, vertexType_, vertexStride_, &indices_,
                                             indexStride_, faceCount_, indexType_, 0);
      open_ = true;
    }
    return vertexType_ == PHY_FLOAT && (indexType_ == PHY_INTEGER || indexType_ == PHY_SHORT);
  }

  const btStridingMeshInterface& mesh_;
  bool open_ = false;
  const unsigned char* vertices_ = nullptr;
  const unsigned char* indices_ = nullptr;
  int vertexCount_ = 0, vertexStride_ = 0, indexStride_ = 0, faceCount_ = 0;
  PHY_ScalarType vertexType_ = PHY_FLOAT, indexType_ = PHY_INTEGER;
};

}  // namespace engine
