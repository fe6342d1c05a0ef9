/*
 * Builds small meshes with MeshBuilder and inspects the stored result. Facing recomputes a
 * triangle's normal from its corner order, so winding is tested apart from the stored normals. The
 * cases cover quads, a rotated box with tiled texture, and the split between drawn and collision
 * triangles.
 */
#include "city/MeshBuilder.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"

namespace {

using city::MeshBuilder;
using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;

// The face normal a renderer would cull by: from the stored corner order.
Vector3 Facing(const engine::Mesh& mesh, std::size_t sub, std::size_t tri) {
  // Expects a triangle with area, since the cross product of a degenerate one gives no direction.
  const auto& idx = mesh.subMeshes[sub];
  const Vector3 a = mesh.vertices[idx[tri * 3]], b = mesh.vertices[idx[tri * 3 + 1]],
                c = mesh.vertices[idx[tri * 3 + 2]];
  return Vector3::Normalize(Vector3::Cross(b - a, c - a));
}

TEST(MeshBuilder, QuadFacesTheWayAskedWhateverTheCornerOrder) {
  const Vector3 p[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
  // Two directions times two corner orders give four cases, so the builder has to take the winding
  // from the outward vector and not from the caller's order.
  for (const Vector3 outward : {Vector3::up(), Vector3::down()}) {
    for (bool reversed : {false, true}) {
      MeshBuilder builder(1);
      if (reversed)
        builder.Quad(0, p[3], p[2], p[1], p[0], {}, {}, {}, {}, outward);
      else
        builder.Quad(0, p[0], p[1], p[2], p[3], {}, {}, {}, {}, outward);
      auto mesh = builder.Build("quad");
      ASSERT_EQ(mesh->subMeshes[0].size(), 6u);
      for (std::size_t t = 0; t < 2; ++t) {
        EXPECT_GT(Vector3::Dot(Facing(*mesh, 0, t), outward), 0.99f);
        EXPECT_GT(Vector3::Dot(mesh->normals[mesh->subMeshes[0][t * 3]], outward), 0.99f);
      }
    }
  }
}

TEST(MeshBuilder, BoxFacesOutwardAndRepeatsItsTextureByTheMetre) {
  MeshBuilder builder(2);
  const Vector3 centre{10, 5, -3};
  builder.Box(1, Matrix4x4::TRS(centre, engine::Quaternion::Euler(0, 30, 0), Vector3::one()), {12, 24, 6},
              12.0f);
  auto mesh = builder.Build("box");
  ASSERT_EQ(mesh->subMeshes.size(), 2u);
  EXPECT_TRUE(mesh->subMeshes[0].empty());
  // Six faces of two triangles with three corners each make 36 indices.
  ASSERT_EQ(mesh->subMeshes[1].size(), 36u);
  float maxU = 0, maxV = 0;
  for (std::size_t t = 0; t < 12; ++t) {
    const auto& idx = mesh->subMeshes[1];
    const Vector3 mid =
        (mesh->vertices[idx[t * 3]] + mesh->vertices[idx[t * 3 + 1]] + mesh->vertices[idx[t * 3 + 2]]) *
        (1.0f / 3.0f);
    // On a convex box the line from the centre to a face triangle points outward whatever the
    // rotation, so a positive dot product proves the winding.
    EXPECT_GT(Vector3::Dot(Facing(*mesh, 1, t), mid - centre), 0.0f) << "triangle " << t;
  }
  for (const Vector2& uv : mesh->uv) {
    maxU = std::max(maxU, uv.x);
    maxV = std::max(maxV, uv.y);
  }
  // The 24 m tall side spans two repeats of a 12 m facade tile.
  EXPECT_FLOAT_EQ(maxV, 2.0f);
  // The widest side is 12 m, one tile; the 6 m depth reaches just 0.5.
  EXPECT_FLOAT_EQ(maxU, 1.0f);
}

TEST(MeshBuilder, OnlySolidTrianglesReachTheColliderAndSlotsAreClamped) {
  MeshBuilder builder(2);
  builder.Triangle(0, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {}, {}, {}, Vector3::up(), true);
  builder.Triangle(5, {0, 1, 0}, {0, 1, 1}, {1, 1, 0}, {}, {}, {}, Vector3::up(), false);
  builder.Triangle(0, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {}, {}, {}, Vector3::up(), true);  // degenerate
  // Of three triangles, the zero-area one is dropped even though it is solid. Two are drawn, and
  // the one solid triangle left gives three collision indices.
  EXPECT_EQ(builder.triangleCount(), 2u);
  EXPECT_EQ(builder.collisionIndices().size(), 3u);
  EXPECT_EQ(builder.collisionVertices().size(), 3u);
  auto mesh = builder.Build("mixed");
  EXPECT_EQ(mesh->subMeshes[1].size(), 3u);  // slot 5 of two went to the last one
  EXPECT_TRUE(mesh->Validate());
}

}  // namespace
