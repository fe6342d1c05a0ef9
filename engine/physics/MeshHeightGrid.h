// The lowest and highest point of a static triangle mesh over each cell of a coarse grid laid
// across it. Most rays a race casts at a level mesh (sensors along the road, wheels onto the
// other mesh beneath) pass wholly above or below every triangle near them; the grid tells so in
// a few compares, before any walk of the mesh's tree.
#pragma once

#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>
#include <LinearMath/btVector3.h>

#include <optional>
#include <vector>

namespace engine {

class MeshHeightGrid {
 public:
  // Built from the mesh as its ray walk reads it (one part, float vertices, 16- or 32-bit
  // indices, the mesh's scaling applied); nothing for any other layout or an empty mesh.
  static std::optional<MeshHeightGrid> Build(const btStridingMeshInterface& mesh);

  // False only when no triangle can meet the segment (mesh space): over every cell under it, the
  // segment runs wholly above the highest point or below the lowest, with room for rounding. A
  // grid built at another scaling than `scaling` knows nothing and says true.
  bool MayHit(const btVector3& from, const btVector3& to, const btVector3& scaling) const;

 private:
  struct Cell {
    float low, high;  // the heights the mesh's triangles take over the cell; low > high: none
  };
  std::vector<Cell> cells_;
  btVector3 scaling_;
  float originX_ = 0, originZ_ = 0;  // the mesh's lowest corner
  float inverseCell_ = 1;            // cells per metre, along both axes
  int columns_ = 0, rows_ = 0;       // cells along x and along z
  float slack_ = 0;                  // the room for rounding, in metres
};

}  // namespace engine
