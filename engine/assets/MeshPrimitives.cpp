/*
 * Builds the basic shapes by appending positions, normals and uvs in step and indexing them in
 * sub-mesh 0. Curved and flat surfaces come from one grid builder that is given a function from
 * (u, v) to a point, while discs and box faces add their vertices directly. Each shape ends in
 * Finish, which names it, splits it into flat faces if asked, and computes its bounds.
 */
#include "engine/assets/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {
namespace {

constexpr float kTau = 6.28318530718f;

// A grid of (columns + 1) x (rows + 1) vertices with quads between them. `at` gives position
// and normal; the u direction crossed with the v direction must point outwards.
void AddGrid(Mesh& mesh, int columns, int rows,
             const std::function<void(float u, float v, Vector3& p, Vector3& n)>& at) {
  auto& tris = mesh.triangles();
  // Indices start after the vertices already present, so a grid can be added to a mesh that has
  // other parts.
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (int j = 0; j <= rows; ++j) {
    // Both ends are included, so a closed shape has a duplicate column at its seam: 12 columns
    // give 13 vertices per row, and u reaches 1 there instead of jumping back to 0.
    for (int i = 0; i <= columns; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(columns);
      const float v = static_cast<float>(j) / static_cast<float>(rows);
      Vector3 p, n;
      at(u, v, p, n);
      mesh.vertices.push_back(p);
      mesh.normals.push_back(n);
      mesh.uv.push_back({u, v});
    }
  }
  const auto stride = static_cast<std::uint32_t>(columns + 1);
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      const std::uint32_t p00 = base + static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
      const std::uint32_t p10 = p00 + 1, p01 = p00 + stride, p11 = p01 + 1;
      // Both triangles turn from u towards v, which is why u cross v decides the outer side. With
      // 2 columns the stride is 3, and the first quad gives 0, 4, 3 and 0, 1, 4.
      tris.insert(tris.end(), {p00, p11, p01, p00, p10, p11});
    }
  }
}

void AddVertex(Mesh& mesh, const Vector3& p, const Vector3& n, Vector2 uv) {
  mesh.vertices.push_back(p);
  mesh.normals.push_back(n);
  mesh.uv.push_back(uv);
}

void AddCap(Mesh& mesh, float radius, float y, int segments, bool top) {
  auto& tris = mesh.triangles();
  const Vector3 n = top ? Vector3::up() : Vector3::down();
  // The cap has its own centre and rim vertices, because the side's rim normals point outwards and
  // not along y.
  const auto center = static_cast<std::uint32_t>(mesh.vertices.size());
  AddVertex(mesh, {0, y, 0}, n, {0.5f, 0.5f});
  for (int i = 0; i <= segments; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    AddVertex(mesh, {radius * std::sin(a), y, radius * std::cos(a)}, n,
              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  for (int i = 0; i < segments; ++i) {
    const std::uint32_t a = center + 1 + static_cast<std::uint32_t>(i), b = a + 1;
    // The angle runs from +z towards +x, so centre, a, b faces up; the bottom cap swaps a and b to
    // face down.
    if (top)
      tris.insert(tris.end(), {center, a, b});
    else
      tris.insert(tris.end(), {center, b, a});
  }
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh, const char* name, bool flat) {
  mesh->name = name;
  if (flat) MeshPrimitives::Flatten(*mesh);
  // The shapes fill the streams directly, so this is where an unflattened mesh first gets its
  // bounds.
  mesh->MarkChanged();
  return mesh;
}

}  // namespace

std::shared_ptr<Mesh> MeshPrimitives::Box(const Vector3& size) {
  auto mesh = std::make_shared<Mesh>();
  struct Face {
    Vector3 n, u, v;  // Cross(u, v) == n
  };
  const Face faces[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  auto& tris = mesh->triangles();
  const Vector3 half = size * 0.5f;
  // Each face has four vertices of its own, 24 in all, since a box corner needs a different normal
  // on each of its three faces.
  for (const Face& f : faces) {
    const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
    for (int k = 0; k < 4; ++k) {
      const float s = (k == 1 || k == 2) ? 1.0f : -1.0f;
      const float t = (k >= 2) ? 1.0f : -1.0f;
      // The sum is a corner of the cube from -1 to 1. For size (2, 4, 6), corner 0 of the +x face
      // is (1, -1, -1), scaled to (1, -2, -3).
      const Vector3 p = Vector3::Scale(f.n + f.u * s + f.v * t, half);
      AddVertex(*mesh, p, f.n, {(s + 1) * 0.5f, (t + 1) * 0.5f});
    }
    // corners 0 (-,-), 1 (+,-), 2 (+,+), 3 (-,+)
    tris.insert(tris.end(), {base, base + 2, base + 3, base, base + 1, base + 2});
  }
  return Finish(mesh, "Box", false);
}

std::shared_ptr<Mesh> MeshPrimitives::Cylinder(float radius, float height, int segments, bool flat) {
  segments = std::max(segments, 3);
  auto mesh = std::make_shared<Mesh>();
  AddGrid(*mesh, segments, 1, [&](float u, float v, Vector3& p, Vector3& n) {
    const float a = kTau * u;
    n = {std::sin(a), 0, std::cos(a)};
    p = {radius * n.x, height * (v - 0.5f), radius * n.z};
  });
  AddCap(*mesh, radius, height * 0.5f, segments, true);
  AddCap(*mesh, radius, -height * 0.5f, segments, false);
  return Finish(mesh, "Cylinder", flat);
}

std::shared_ptr<Mesh> MeshPrimitives::Sphere(float radius, int segments, int rings, bool flat) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto mesh = std::make_shared<Mesh>();
  AddGrid(*mesh, segments, rings, [&](float u, float v, Vector3& p, Vector3& n) {
    // Latitude runs from -90 to 90 degrees in radians. The first and last rows shrink to the
    // poles, where one triangle of each quad has practically no area.
    const float lon = kTau * u, lat = (v - 0.5f) * kTau * 0.5f;
    n = {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
    p = n * radius;
  });
  return Finish(mesh, "Sphere", flat);
}

std::shared_ptr<Mesh> MeshPrimitives::Capsule(float radius, float height, int segments, int rings,
                                              bool flat) {
  segments = std::max(segments, 3);
  // An odd count is rounded up, 7 to 8, so that one row of the sphere lies exactly on the equator,
  // where the halves are parted.
  rings = std::max(rings + (rings % 2), 2);
  // A height below twice the radius leaves no body, and the result is a sphere taller than asked.
  const float halfBody = std::max(height * 0.5f - radius, 0.0f);
  auto mesh = std::make_shared<Mesh>();
  // Rows 0..rings/2 are the lower half sphere, then one band for the body, then the upper half.
  const int rows = rings + 1;
  AddGrid(*mesh, segments, rows, [&](float u, float v, Vector3& p, Vector3& n) {
    // Recovers the whole row number from v, which AddGrid passes as a fraction.
    const int row = static_cast<int>(std::lround(v * static_cast<float>(rows)));
    const bool upper = row > rings / 2;
    // The equator is used twice: with 8 rings, rows 4 and 5 both get latitude 0 but opposite y
    // offsets, and the band between them is the body.
    const int sphereRow = upper ? row - 1 : row;
    const float lat = (static_cast<float>(sphereRow) / static_cast<float>(rings) - 0.5f) * kTau * 0.5f;
    const float lon = kTau * u;
    n = {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
    p = n * radius + Vector3{0, upper ? halfBody : -halfBody, 0};
  });
  return Finish(mesh, "Capsule", flat);
}

std::shared_ptr<Mesh> MeshPrimitives::Plane(Vector2 size, int subdivisions) {
  subdivisions = std::max(subdivisions, 1);
  auto mesh = std::make_shared<Mesh>();
  AddGrid(*mesh, subdivisions, subdivisions, [&](float u, float v, Vector3& p, Vector3& n) {
    n = Vector3::up();
    // u runs along z and v along x because z cross x is +y, the side that must face out.
    p = {(v - 0.5f) * size.x, 0, (u - 0.5f) * size.y};
  });
  // AddGrid's uv follows (u, v) = (z, x); swap so that u runs along x.
  for (Vector2& t : mesh->uv) std::swap(t.x, t.y);
  return Finish(mesh, "Plane", false);
}

std::shared_ptr<Mesh> MeshPrimitives::Quad(Vector2 size) {
  auto mesh = std::make_shared<Mesh>();
  AddGrid(*mesh, 1, 1, [&](float u, float v, Vector3& p, Vector3& n) {
    n = Vector3::back();
    // Here u runs along y and v along x, as y cross x is -z.
    p = {(v - 0.5f) * size.x, (u - 0.5f) * size.y, 0};
  });
  for (Vector2& t : mesh->uv) std::swap(t.x, t.y);
  return Finish(mesh, "Quad", false);
}

void MeshPrimitives::Flatten(Mesh& mesh) {
  Mesh flat;
  // A stream whose length differs from the vertex count is left out, since its entries could not
  // be looked up by vertex index.
  const bool hasUv = mesh.uv.size() == mesh.vertices.size();
  const bool hasColor = mesh.colors.size() == mesh.vertices.size();
  for (auto& list : mesh.subMeshes) {
    std::vector<std::uint32_t> out;
    out.reserve(list.size());
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      const std::uint32_t idx[3] = {list[i], list[i + 1], list[i + 2]};
      if (idx[0] >= mesh.vertices.size() || idx[1] >= mesh.vertices.size() || idx[2] >= mesh.vertices.size())
        continue;
      const Vector3& a = mesh.vertices[idx[0]];
      const Vector3 n = Vector3::Cross(mesh.vertices[idx[1]] - a, mesh.vertices[idx[2]] - a);
      // The squared length is four times the squared area, so this drops slivers and keeps
      // near-zero vectors away from Normalize.
      if (n.sqrMagnitude() < 1e-14f) continue;
      const Vector3 unit = Vector3::Normalize(n);
      for (std::uint32_t k : idx) {
        // Numbering continues across sub-meshes, as they all share the new vertex streams.
        out.push_back(static_cast<std::uint32_t>(flat.vertices.size()));
        flat.vertices.push_back(mesh.vertices[k]);
        flat.normals.push_back(unit);
        if (hasUv) flat.uv.push_back(mesh.uv[k]);
        if (hasColor) flat.colors.push_back(mesh.colors[k]);
      }
    }
    list = std::move(out);
  }
  // The old streams are replaced only after the loop, because each sub-mesh still reads them
  // through its old indices.
  mesh.vertices = std::move(flat.vertices);
  mesh.normals = std::move(flat.normals);
  mesh.uv = std::move(flat.uv);
  mesh.colors = std::move(flat.colors);
  mesh.MarkChanged();
}

void MeshPrimitives::Paint(Mesh& mesh, const Color& color) {
  mesh.colors.assign(mesh.vertices.size(), color);
  // Positions stay as they are, so only the version changes. Vertices added after this call need
  // colours too, or Validate drops the whole stream.
  mesh.MarkChangedKeepBounds();
}

}  // namespace engine
