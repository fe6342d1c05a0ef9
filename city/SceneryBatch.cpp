/*
 * Turns a batch's list of simple shapes into one mesh with a sub-mesh per material and attaches it
 * to the batch's object. Rebuild, run on creation, takes one of two routes. If a solid piece needs
 * a collider, the mesh is built for this object alone; otherwise a text key made from the pieces
 * is looked up in the world's shared meshes, and a new mesh is built and kept there on a miss.
 * Cylinders and spheres are copied from unit meshes, while cones and prisms are computed here.
 */
#include "city/SceneryBatch.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "city/GeneratedMesh.h"
#include "city/SharedSceneryMeshes.h"
#include "engine/assets/MeshPrimitives.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/Reflect.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kTau = 6.28318530718f;

// Unit shapes centred on the origin, shared by every batch.
const engine::Mesh& UnitCylinder() {
  static const auto mesh = engine::MeshPrimitives::Cylinder(0.5f, 1.0f, 8, true);
  return *mesh;
}
const engine::Mesh& UnitSphere() {
  static const auto mesh = engine::MeshPrimitives::Sphere(0.5f, 7, 5, true);
  return *mesh;
}

// Nine sides of 40 degrees each; a side adds one slanted triangle up to the apex and one triangle
// of the base disc. The pose carries the unit cone (radius 0.5, height 1, centred on the origin)
// into place.
void AddCone(city::MeshBuilder& builder, int slot, const Matrix4x4& pose, bool solid) {
  constexpr int kSides = 9;
  const Vector3 apex = pose.MultiplyPoint3x4({0, 0.5f, 0});
  const Vector3 base = pose.MultiplyPoint3x4({0, -0.5f, 0});
  for (int i = 0; i < kSides; ++i) {
    const float a0 = kTau * static_cast<float>(i) / kSides, a1 = kTau * static_cast<float>(i + 1) / kSides;
    const Vector3 p0 = pose.MultiplyPoint3x4({0.5f * std::sin(a0), -0.5f, 0.5f * std::cos(a0)});
    const Vector3 p1 = pose.MultiplyPoint3x4({0.5f * std::sin(a1), -0.5f, 0.5f * std::cos(a1)});
    const Vector3 side = (p0 + p1) * 0.5f - base;
    // The facing direction of the slanted side is outwards from the base centre, tilted up by a
    // fifth of the height: about 0.47 out and 0.2 up on the unit cone.
    builder.Triangle(slot, p0, p1, apex, {0, 0}, {1, 0}, {0.5f, 1}, side + (apex - base) * 0.2f, solid);
    builder.Triangle(slot, p0, base, p1, {0, 0}, {0.5f, 0.5f}, {1, 0}, base - apex, solid);
  }
}

// A gable roof: a triangular prism with its ridge along z at the top of the box.
void AddPrism(city::MeshBuilder& builder, int slot, const Matrix4x4& pose, bool solid) {
  auto p = [&](float x, float y, float z) { return pose.MultiplyPoint3x4({x, y, z}); };
  const Vector3 l0 = p(-0.5f, -0.5f, -0.5f), r0 = p(0.5f, -0.5f, -0.5f), t0 = p(0, 0.5f, -0.5f);
  const Vector3 l1 = p(-0.5f, -0.5f, 0.5f), r1 = p(0.5f, -0.5f, 0.5f), t1 = p(0, 0.5f, 0.5f);
  const Vector3 left = pose.MultiplyVector({-1, 1, 0}), right = pose.MultiplyVector({1, 1, 0});
  builder.Quad(slot, l0, t0, t1, l1, {0, 0}, {0, 1}, {1, 1}, {1, 0}, left, solid);
  builder.Quad(slot, r0, r1, t1, t0, {0, 0}, {1, 0}, {1, 1}, {0, 1}, right, solid);
  builder.Triangle(slot, l0, r0, t0, {0, 0}, {1, 0}, {0.5f, 1}, pose.MultiplyVector({0, 0, -1}), solid);
  builder.Triangle(slot, l1, t1, r1, {0, 0}, {0.5f, 1}, {1, 0}, pose.MultiplyVector({0, 0, 1}), solid);
}

// Everything the mesh of a batch without a collider is made from.
std::string ShareKey(int slots, const std::vector<SceneryPiece>& pieces) {
  std::string key = fmt::format("{}", slots);
  // `solid` is left out because the key is used only when no collider is built, and the materials
  // themselves because they are attached separately; batches that differ just in those share a
  // mesh. The order of the pieces does count.
  for (const SceneryPiece& p : pieces)
    fmt::format_to(std::back_inserter(key), "|{} {} {} {} {} {} {} {} {} {} {} {}", p.shape, p.position.x,
                   p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.size.x, p.size.y,
                   p.size.z, p.material, p.uvMetres);
  return key;
}

}  // namespace

void SceneryBatch::OnCreate() {
  Rebuild();
}

void SceneryBatch::Rebuild() {
  const int slots = static_cast<int>(materials.size());
  if (slots == 0 && !pieces.empty()) {
    engine::Log::Error("{}: {} scenery pieces but no materials; nothing is drawn", Describe(), pieces.size());
    return;
  }
  city::MeshLook look;
  look.materials = materials;
  look.isStatic = isStatic;
  look.castShadows = castShadows;
  // Without a collider the mesh depends on the pieces alone, so batches that list the same
  // pieces share one (and are drawn together).
  const bool solidAny =
      collide && std::any_of(pieces.begin(), pieces.end(), [](const SceneryPiece& p) { return p.solid; });
  const std::string key = solidAny ? std::string() : ShareKey(slots, pieces);
  auto& shared = world().System<city::SharedSceneryMeshes>();
  if (!solidAny) {
    if (auto mesh = shared.Find(key)) {
      city::AttachMesh(gameObject(), std::move(mesh), look);
      return;
    }
  }
  city::MeshBuilder builder(slots);
  bool reported = false;
  for (const SceneryPiece& piece : pieces) {
    int slot = piece.material;
    // With three materials, an index of 5 or -1 ends up as slot 2. The message appears once per
    // rebuild, however many pieces are wrong. There is at least one slot here, since pieces
    // without materials returned above.
    if (slot < 0 || slot >= slots) {
      if (!reported)
        engine::Log::Error("{}: a '{}' piece names material {} of {}; it uses the last one", Describe(),
                           piece.shape, piece.material, slots);
      reported = true;
      slot = slots - 1;
    }
    const Quaternion rotation = Quaternion::Euler(piece.rotation);
    const bool solid = collide && piece.solid;
    if (piece.shape == "box") {
      // A box gets its size apart from an unscaled pose, along with uvMetres, so that texture
      // repeats can be measured in metres.
      builder.Box(slot, Matrix4x4::TRS(piece.position, rotation, Vector3::one()), piece.size, piece.uvMetres,
                  solid);
      continue;
    }
    // For the other shapes the size becomes the scale: an upright cone of size (2, 3, 2) has a
    // base radius of 1 and reaches 1.5 above and below its position.
    const Matrix4x4 pose = Matrix4x4::TRS(piece.position, rotation, piece.size);
    if (piece.shape == "cylinder")
      builder.Append(slot, UnitCylinder(), pose, solid);
    else if (piece.shape == "sphere")
      builder.Append(slot, UnitSphere(), pose, solid);
    else if (piece.shape == "cone")
      AddCone(builder, slot, pose, solid);
    else if (piece.shape == "prism")
      AddPrism(builder, slot, pose, solid);
    else
      engine::Log::Error("{}: unknown scenery shape '{}'", Describe(), piece.shape);
  }
  if (solidAny) {
    // Not kept for sharing, as the key says nothing about which pieces are solid.
    city::AttachGeneratedMesh(gameObject(), builder, look, collide);
    return;
  }
  auto mesh = builder.Build(gameObject().name());
  // Must come before the pointer is moved away below. The store holds only a weak reference, so
  // the attached object is what keeps the mesh alive.
  shared.Keep(key, mesh);
  city::AttachMesh(gameObject(), std::move(mesh), look);
}

BUSGAME_REFLECT_RECORD(SceneryPiece) {
  type.Field("shape", &SceneryPiece::shape)
      .Field("position", &SceneryPiece::position)
      .Field("rotation", &SceneryPiece::rotation)
      .Field("size", &SceneryPiece::size)
      .Field("material", &SceneryPiece::material)
      .Field("uvMetres", &SceneryPiece::uvMetres)
      .Field("solid", &SceneryPiece::solid);
}

// Changing these fields after creation does not alter the mesh by itself; Rebuild has to run
// again.
BUSGAME_REFLECT(SceneryBatch) {
  type.Base<engine::Behaviour>()
      .Field("materials", &SceneryBatch::materials)
      .Field("pieces", &SceneryBatch::pieces)
      .Field("isStatic", &SceneryBatch::isStatic)
      .Field("castShadows", &SceneryBatch::castShadows)
      .Field("collide", &SceneryBatch::collide)
      .Operation("Rebuild", &SceneryBatch::Rebuild);
}
