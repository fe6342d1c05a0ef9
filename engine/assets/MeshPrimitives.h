#pragma once
// Procedural meshes centred on the origin, front faces wound clockwise seen from outside (the
// engine's left-handed convention). `flat` gives every triangle its own vertices and face normal:
// the faceted low-poly look of the scenery. Segment counts are clamped to sane minimums.
#include <memory>

#include "engine/assets/Mesh.h"
#include "engine/math/Color.h"

namespace engine {

struct MeshPrimitives {
  static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::one());
  // Upright along y, from -height/2 to +height/2, with caps.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12,
                                        bool flat = true);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12, int rings = 8,
                                      bool flat = true);
  // Upright along y, total height including the round ends.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12,
                                       int rings = 8, bool flat = false);
  // In the xz plane facing +y, size.x by size.y, split into subdivisions x subdivisions quads.
  static std::shared_ptr<Mesh> Plane(Vector2 size = {10.0f, 10.0f}, int subdivisions = 1);
  // A single quad in the xy plane facing -z (towards a camera looking along +z).
  static std::shared_ptr<Mesh> Quad(Vector2 size = {1.0f, 1.0f});

  // Splits shared vertices so that every triangle is lit as one flat face; drops degenerate
  // triangles. Colours and uvs travel with their corners.
  static void Flatten(Mesh& mesh);
  // Gives every vertex the colour (meshes drawn with vertex colours, batches that mix colours).
  static void Paint(Mesh& mesh, const Color& color);
};

}  // namespace engine
