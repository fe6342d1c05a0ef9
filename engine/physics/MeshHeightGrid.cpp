#include "engine/physics/MeshHeightGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/MeshTriangles.h"

namespace engine {

namespace {

// At most this many cells along the mesh's longer side: a level's grid stays a few kilobytes.
constexpr int kMaxCellsAlong = 64;
constexpr float kMinCell = 0.5f;

bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// The cell at `offset` cells from the grid's start, clamped to the grid (before the conversion,
// so that far-off points stay defined).
int CellAt(float offset, int count) { return static_cast<int>(std::clamp(offset, 0.0f, static_cast<float>(count - 1))); }

// Each triangle of the mesh's one part, scaled; false when there is none the mesh's ray walk
// would read (no triangles, or a layout it does not know).
template <class Visit>
bool ForEachTriangle(const btStridingMeshInterface& mesh, Visit&& visit) {
  if (mesh.getNumSubParts() != 1) return false;
  TriangleSource triangles(mesh);
  btVector3 corners[3];
  const int count = triangles.count();
  for (int t = 0; t < count; ++t) {
    triangles.Read(t, corners);
    visit(corners);
  }
  return count > 0;
}

}  // namespace

std::optional<MeshHeightGrid> MeshHeightGrid::Build(const btStridingMeshInterface& mesh) {
  // First the mesh's extent and its largest triangle, which set the cells and the room for rounding.
  constexpr float kHuge = std::numeric_limits<float>::max();
  btVector3 lo(kHuge, kHuge, kHuge), hi(-kHuge, -kHuge, -kHuge);
  float largest = 0;
  bool finite = true;
  const bool known = ForEachTriangle(mesh, [&](const btVector3* corners) {
    btVector3 a = corners[0], b = corners[0];
    for (int j = 0; j < 3; ++j) {
      finite = finite && Finite(corners[j]);
      a.setMin(corners[j]);
      b.setMax(corners[j]);
    }
    lo.setMin(a);
    hi.setMax(b);
    const btVector3 size = b - a;
    largest = std::max(largest, size[size.maxAxis()]);
  });
  if (!known || !finite || lo.x() > hi.x() || !Finite(hi - lo)) return std::nullopt;

  MeshHeightGrid grid;
  grid.scaling_ = mesh.getScaling();
  const btVector3 lowest = lo.absolute(), highest = hi.absolute();
  const float reach = std::max(lowest[lowest.maxAxis()], highest[highest.maxAxis()]);
  // Bullet takes a hit up to a ten-thousandth of the triangle's size outside its edges, and
  // single-precision points carry errors that grow with their distance from the origin.
  grid.slack_ = 0.01f + 1e-3f * largest + 1e-5f * reach;
  const float cell = std::max(std::max(hi.x() - lo.x(), hi.z() - lo.z()) / kMaxCellsAlong, kMinCell);
  grid.inverseCell_ = 1.0f / cell;
  grid.originX_ = lo.x();
  grid.originZ_ = lo.z();
  grid.columns_ = std::min(static_cast<int>((hi.x() - lo.x()) * grid.inverseCell_) + 1, kMaxCellsAlong + 1);
  grid.rows_ = std::min(static_cast<int>((hi.z() - lo.z()) * grid.inverseCell_) + 1, kMaxCellsAlong + 1);
  grid.cells_.assign(static_cast<std::size_t>(grid.columns_) * grid.rows_, Cell{kHuge, -kHuge});

  // Each triangle marks every cell its footprint, grown by the slack, lies over.
  ForEachTriangle(mesh, [&](const btVector3* corners) {
    btVector3 a = corners[0], b = corners[0];
    for (int j = 1; j < 3; ++j) {
      a.setMin(corners[j]);
      b.setMax(corners[j]);
    }
    const int c0 = CellAt((a.x() - grid.slack_ - grid.originX_) * grid.inverseCell_, grid.columns_);
    const int c1 = CellAt((b.x() + grid.slack_ - grid.originX_) * grid.inverseCell_, grid.columns_);
    const int r0 = CellAt((a.z() - grid.slack_ - grid.originZ_) * grid.inverseCell_, grid.rows_);
    const int r1 = CellAt((b.z() + grid.slack_ - grid.originZ_) * grid.inverseCell_, grid.rows_);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        Cell& cell = grid.cells_[static_cast<std::size_t>(r) * grid.columns_ + c];
        cell.low = std::min(cell.low, a.y());
        cell.high = std::max(cell.high, b.y());
      }
  });
  return grid;
}

bool MeshHeightGrid::MayHit(const btVector3& from, const btVector3& to, const btVector3& scaling) const {
  if (!(scaling == scaling_) || !Finite(from) || !Finite(to)) return true;
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  const float x0 = (lo.x() - slack_ - originX_) * inverseCell_, x1 = (hi.x() + slack_ - originX_) * inverseCell_;
  const float z0 = (lo.z() - slack_ - originZ_) * inverseCell_, z1 = (hi.z() + slack_ - originZ_) * inverseCell_;
  if (x1 < 0 || z1 < 0 || x0 >= static_cast<float>(columns_) || z0 >= static_cast<float>(rows_)) return false;
  const int c0 = CellAt(x0, columns_), c1 = CellAt(x1, columns_);
  const int r0 = CellAt(z0, rows_), r1 = CellAt(z1, rows_);
  const float below = lo.y() - slack_, above = hi.y() + slack_;
  for (int r = r0; r <= r1; ++r) {
    const Cell* row = &cells_[static_cast<std::size_t>(r) * columns_];
    for (int c = c0; c <= c1; ++c)
      if (row[c].low <= above && row[c].high >= below) return true;
  }
  return false;
}

}  // namespace engine
