/*
 * Checks generated meshes and the mesh and bounds code they rest on. One parameterised test walks
 * the triangles of each shape's first submesh and compares winding, normals and bounds with its
 * table entry. Plain tests then pin exact counts, show how Validate repairs a damaged mesh, and
 * check the box that encloses a transformed one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/MeshPrimitives.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct PrimitiveCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  // Half sizes, as Bounds keeps them: Box({2, 4, 6}) must report {1, 2, 3}. A y of exactly 0 marks
  // a flat sheet and changes how outward is chosen.
  Vector3 extents;
  bool flat;  // every vertex normal equals its triangle's face normal
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, FacesPointOutAndBoundsFit) {
  const PrimitiveCase& c = GetParam();
  auto mesh = c.make();
  ASSERT_FALSE(mesh->vertices.empty());
  EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
  EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
  EXPECT_TRUE(mesh->Validate());
  const auto& tris = mesh->subMeshes.at(0);
  ASSERT_EQ(tris.size() % 3, 0u);
  for (std::size_t i = 0; i < tris.size(); i += 3) {
    const Vector3 a = mesh->vertices[tris[i]], b = mesh->vertices[tris[i + 1]], cc = mesh->vertices[tris[i + 2]];
    const Vector3 face = Vector3::Cross(b - a, cc - a);
    const Vector3 centroid = (a + b + cc) / 3.0f;
    if (face.sqrMagnitude() < 1e-12f) continue;  // pole slivers of smooth spheres
    // Clockwise seen from outside: the winding normal points away from the centre (up for a plane).
    const Vector3 outward = c.extents.y == 0.0f ? Vector3::up() : centroid - mesh->bounds().center;
    // A plane's centroids lie level with its centre, so the direction used for solids would give a
    // dot of 0 there; up takes its place.
    EXPECT_GT(Vector3::Dot(face, outward), 0.0f) << c.name << " triangle " << i / 3;
    for (int k = 0; k < 3; ++k) {
      const Vector3 n = mesh->normals[tris[i + static_cast<std::size_t>(k)]];
      EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
      // A smooth normal may tilt away from the face but must stay on its outer side.
      EXPECT_GT(Vector3::Dot(n, face), 0.0f);
      if (c.flat) {
        EXPECT_NEAR(Vector3::Dot(n, Vector3::Normalize(face)), 1.0f, 1e-4f);
      }
    }
  }
  EXPECT_NEAR(mesh->bounds().extents.x, c.extents.x, 1e-4f);
  EXPECT_NEAR(mesh->bounds().extents.y, c.extents.y, 1e-4f);
  EXPECT_NEAR(mesh->bounds().extents.z, c.extents.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"box", [] { return MeshPrimitives::Box({2, 4, 6}); }, {1, 2, 3}, true},
        PrimitiveCase{"cylinder", [] { return MeshPrimitives::Cylinder(0.5f, 3.0f, 8, true); }, {0.5f, 1.5f, 0.5f}, true},
        PrimitiveCase{"smooth sphere", [] { return MeshPrimitives::Sphere(2.0f, 16, 8, false); }, {2, 2, 2}, false},
        PrimitiveCase{"flat sphere", [] { return MeshPrimitives::Sphere(1.0f, 8, 6, true); }, {1, 1, 1}, true},
        PrimitiveCase{"capsule", [] { return MeshPrimitives::Capsule(0.5f, 3.0f, 12, 8, false); }, {0.5f, 1.5f, 0.5f}, false},
        PrimitiveCase{"plane", [] { return MeshPrimitives::Plane({4, 6}, 3); }, {2, 0, 3}, true}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "smooth sphere"
      // becomes smooth_sphere.
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(MeshPrimitives, CountsOfTheLowPolyShapes) {
  auto box = MeshPrimitives::Box();
  // Six faces with four corners of their own, since a corner's normal differs per face; 6 * 2
  // triangles * 3 gives the 36 indices.
  EXPECT_EQ(box->vertices.size(), 24u);
  EXPECT_EQ(box->triangles().size(), 36u);
  auto plane = MeshPrimitives::Plane({1, 1}, 4);
  EXPECT_EQ(plane->vertices.size(), 25u);
  EXPECT_EQ(plane->triangles().size(), 4u * 4u * 6u);
  // Flat: three vertices per triangle, degenerate pole triangles dropped.
  auto sphere = MeshPrimitives::Sphere(1.0f, 8, 4, true);
  EXPECT_EQ(sphere->vertices.size(), sphere->triangles().size());
  // 64 triangles less 8 at each pole leaves 48, and so 144 vertices.
  EXPECT_EQ(sphere->triangles().size() / 3, 8u * 4u * 2u - 2u * 8u);
}

TEST(Mesh, ValidateDropsTrianglesThatIndexPastTheVertices) {
  LogCapture log;
  Mesh mesh;
  mesh.name = "broken";
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.normals = {{0, 0, 1}};  // wrong length
  // Only 0, 1, 2 is whole and in range: 7 is past the three vertices, and 2, 1 lacks a third
  // index. With the short normals that makes three faults for the three errors below.
  mesh.SetTriangles({0, 1, 2, 0, 1, 7, 2, 1});
  EXPECT_FALSE(mesh.Validate());
  EXPECT_EQ(mesh.triangles(), (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_TRUE(mesh.normals.empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST(Bounds, TransformedBoxEnclosesTheRotatedCorners) {
  // Centre, then half sizes. Scaling makes them (2, 1, 1) before the turn about y, which leaves
  // the y extent at 1.
  const Bounds unit{{0, 0, 0}, {1, 1, 1}};
  const Bounds moved = unit.Transformed(
      Matrix4x4::TRS({5, 0, 0}, Quaternion::Euler({0, 45, 0}), {2, 1, 1}));
  EXPECT_NEAR(moved.center.x, 5.0f, 1e-5f);
  // Corner (2, _, 1) turned 45 degrees reaches 3 / sqrt(2) along x and z.
  EXPECT_NEAR(moved.extents.x, 3.0f / std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(moved.extents.y, 1.0f, 1e-5f);
  EXPECT_NEAR(moved.extents.z, 3.0f / std::sqrt(2.0f), 1e-4f);
}

}  // namespace
}  // namespace engine
