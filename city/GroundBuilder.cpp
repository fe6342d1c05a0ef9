/*
 * Builds a triangle mesh from a grid of heights, two triangles per cell, and attaches it with a
 * collider. OnCreate checks the grid size, then reads every corner through HeightAt, which copes
 * with a list of the wrong length. Neighbouring cells read the same samples, so their edges meet
 * without gaps.
 */
#include "city/GroundBuilder.h"

#include <algorithm>

#include "city/GeneratedMesh.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

using engine::Vector2;
using engine::Vector3;

float GroundBuilder::HeightAt(int column, int row) const {
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  column = std::clamp(column, 0, std::max(0, columns - 1));
  row = std::clamp(row, 0, std::max(0, rows - 1));
  // Row-major: with 4 columns, column 5 of row 1 is clamped to column 3 and reads index 1 * 4 + 3
  // = 7.
  const auto index = static_cast<std::size_t>(row) * static_cast<std::size_t>(std::max(columns, 0)) +
                     static_cast<std::size_t>(column);
  return index < heights.size() ? heights[index] : 0.0f;
}

void GroundBuilder::OnCreate() {
  if (columns < 2 || rows < 2) {
    engine::Log::Error("{}: the ground needs at least 2 x 2 samples, it has {} x {}", Describe(), columns,
                       rows);
    return;
  }
  const std::size_t wanted = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  // Only reported: the mesh is still built, and surplus heights are ignored.
  if (heights.size() != wanted)
    engine::Log::Error("{}: {} heights for a {} x {} grid; missing samples are flat", Describe(),
                       heights.size(), columns, rows);

  city::MeshBuilder builder(1);
  auto at = [&](int c, int r) {
    return Vector3{static_cast<float>(c) * cellSize, HeightAt(c, r), static_cast<float>(r) * cellSize};
  };
  // Taken from the position and not per cell, so the texture runs on across cells; a 16 m cell at
  // 8 m per repeat shows it twice each way.
  auto uv = [&](const Vector3& p) { return Vector2{p.x / uvMetres, p.z / uvMetres}; };
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < columns; ++c) {
      const Vector3 p00 = at(c, r), p10 = at(c + 1, r), p01 = at(c, r + 1), p11 = at(c + 1, r + 1);
      // Alternate the diagonal so the facets do not all lean one way.
      if ((r + c) % 2 == 0) {
        builder.Triangle(0, p00, p11, p10, uv(p00), uv(p11), uv(p10), Vector3::up());
        builder.Triangle(0, p00, p01, p11, uv(p00), uv(p01), uv(p11), Vector3::up());
      } else {
        // Odd cells are cut from p10 to p01, even ones from p00 to p11.
        builder.Triangle(0, p00, p01, p10, uv(p00), uv(p01), uv(p10), Vector3::up());
        builder.Triangle(0, p10, p01, p11, uv(p10), uv(p01), uv(p11), Vector3::up());
      }
    }
  }
  city::MeshLook look;
  look.materials = {material};
  look.castShadows = false;
  look.physicMaterial = physicMaterial;
  city::AttachGeneratedMesh(gameObject(), builder, look, true);
}

BUSGAME_REFLECT(GroundBuilder) {
  type.Base<engine::Behaviour>()
      .Field("columns", &GroundBuilder::columns)
      .Field("rows", &GroundBuilder::rows)
      .Field("cellSize", &GroundBuilder::cellSize)
      .Field("heights", &GroundBuilder::heights)
      .Field("uvMetres", &GroundBuilder::uvMetres)
      .Field("material", &GroundBuilder::material)
      .Field("physicMaterial", &GroundBuilder::physicMaterial);
}
