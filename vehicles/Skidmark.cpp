/*
 * Records skid strips as linked sections in a ring and keeps a matching quad for each in plain
 * arrays, which are copied to one mesh late in the frame. AddSkidMark fills the next slot,
 * UpdateSkidmarksMesh builds its quad and widens the changed range, and OnLateUpdate copies that
 * range and resets it. Section i owns vertices 4i to 4i+3 and indices 6i to 6i+5. A caller keeps
 * the returned index and passes it back to continue its strip.
 */
#include "vehicles/Skidmark.h"

#include <algorithm>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Kestrel {

using engine::Vector3;

void Skidmark::OnStart() {
  // Filling the ring is what opens AddSkidMark, which returns -1 while it is empty.
  skidmarks.assign(MAX_MARKS, MarkSection{});
  mf = GetComponent<engine::MeshFilter>();
  if (!mf) mf = &gameObject().AddComponent<engine::MeshFilter>();
  mr = GetComponent<engine::MeshRenderer>();
  if (!mr) mr = &gameObject().AddComponent<engine::MeshRenderer>();
  marksMesh = std::make_shared<engine::Mesh>();
  marksMesh->name = "Skidmarks";
  marksMesh->dynamic = true;
  mf->mesh = marksMesh;
  AllocateArrays();
  engine::MeshRenderer& renderer = *mr;
  renderer.castShadows = false;
  renderer.receiveShadows = false;
  renderer.materials = {skidmarksMaterial};
}

// Gives 4096 vertices and 6144 indices, all zero. A triangle whose three indices are 0 has no
// area, so untouched slots draw nothing.
void Skidmark::AllocateArrays() {
  constexpr std::size_t vertexCount = MAX_MARKS * 4;
  vertices.assign(vertexCount, Vector3::zero());
  normals.assign(vertexCount, Vector3::zero());
  tangents.assign(vertexCount, engine::Vector4::zero());
  colors.assign(vertexCount, Color32{});
  uvs.assign(vertexCount, engine::Vector2{0, 0});
  triangles.assign(MAX_MARKS * 6, 0u);
  // The mesh's streams get their room now too, so that the race's first skid allocates nothing.
  if (engine::Mesh* mesh = marksMesh.get()) {
    mesh->vertices.reserve(vertexCount);
    mesh->normals.reserve(vertexCount);
    mesh->uv.reserve(vertexCount);
    mesh->colors.reserve(vertexCount);
    mesh->triangles().reserve(triangles.size());
  }
}

int Skidmark::AddSkidMark(const Vector3& pos, const Vector3& normal, float intensity, int lastIndex) {
  if (skidmarks.empty()) return -1;  // before the first frame there is no ring yet
  // The upper limit keeps the scaled value within a byte: 1 becomes 255 and 0.5 becomes 127. Zero
  // is accepted.
  if (intensity > 1.0f) intensity = 1.0f;
  if (intensity < 0.0f) return -1;
  if (lastIndex >= MAX_MARKS) lastIndex = -1;
  // Squared lengths save a root: 0.8 m along flat ground gives about 0.64, under 1, so the caller
  // gets its old index back and no slot is used.
  if (lastIndex >= 0 && (pos - section(lastIndex).Pos).sqrMagnitude() < MIN_SQR_DISTANCE) return lastIndex;

  MarkSection& current = skidmarks[static_cast<std::size_t>(markIndex)];
  // Lifted along the normal so that the strip does not lie in the same plane as the ground.
  current.Pos = pos + normal * GROUND_OFFSET;
  current.Normal = normal;
  current.Intensity = static_cast<std::uint8_t>(intensity * 255.0f);
  current.LastIndex = lastIndex;
  // Counted up before it is stored, so the first serial is 1 and 0 stays free to mean none.
  current.Serial = ++written_;

  if (lastIndex != -1) {
    MarkSection& last = skidmarks[static_cast<std::size_t>(lastIndex)];
    const Vector3 dir = current.Pos - last.Pos;
    // Sideways across the strip. Travel along +z with a normal of +y gives x = (-1, 0, 0), so Posl
    // lies 0.175 toward -x and Posr 0.175 toward +x.
    const Vector3 x = Vector3::Normalize(Vector3::Cross(dir, normal));
    current.Posl = current.Pos + x * (MARK_WIDTH * 0.5f);
    current.Posr = current.Pos - x * (MARK_WIDTH * 0.5f);
    current.Tangent = {x.x, x.y, x.z, 1.0f};
    // A strip's first section had no direction to set its edges by, and its reused slot may still
    // hold old ones, so it takes them from the second section.
    if (last.LastIndex == -1) {
      last.Tangent = current.Tangent;
      last.Posl = current.Posl;
      last.Posr = current.Posr;
    }
  }
  // Needs the edges set above, and must run before markIndex moves on; after 1023 that returns to
  // 0.
  UpdateSkidmarksMesh(markIndex);
  const int made = markIndex;
  markIndex = (markIndex + 1) % MAX_MARKS;
  return made;
}

void Skidmark::UpdateSkidmarksMesh(int index) {
  const MarkSection& current = section(index);
  // A section that starts a strip has nothing to join, so it writes no quad and leaves the changed
  // range alone.
  if (current.LastIndex == -1) return;
  const MarkSection& last = section(current.LastIndex);
  const std::size_t v = static_cast<std::size_t>(index) * 4;
  vertices[v] = last.Posl;
  vertices[v + 1] = last.Posr;
  vertices[v + 2] = current.Posl;
  vertices[v + 3] = current.Posr;
  normals[v] = normals[v + 1] = last.Normal;
  normals[v + 2] = normals[v + 3] = current.Normal;
  tangents[v] = tangents[v + 1] = last.Tangent;
  tangents[v + 2] = tangents[v + 3] = current.Tangent;
  // Black, with the intensity as alpha, so the mark blends from one section's strength to the
  // next.
  colors[v] = colors[v + 1] = Color32{0, 0, 0, last.Intensity};
  colors[v + 2] = colors[v + 3] = Color32{0, 0, 0, current.Intensity};
  uvs[v] = {0, 0};
  uvs[v + 1] = {1, 0};
  uvs[v + 2] = {0, 1};
  uvs[v + 3] = {1, 1};
  const std::size_t t = static_cast<std::size_t>(index) * 6;
  const auto base = static_cast<std::uint32_t>(v);
  // Two triangles sharing the diagonal between corners 1 and 2, both wound the same way.
  const std::uint32_t quad[6] = {base, base + 2, base + 1, base + 2, base + 3, base + 1};
  for (std::size_t k = 0; k < 6; ++k) triangles[t + k] = quad[k];
  // One span covers all changes: writes to 1023 and 0 in the same frame copy the whole ring.
  changedFrom_ = std::min(changedFrom_, index);
  changedTo_ = std::max(changedTo_, index);
}

void Skidmark::OnLateUpdate() {
  if (changedTo_ < 0 || !marksMesh) return;
  engine::Mesh& mesh = *marksMesh;
  // Only the quads written since the last copy are copied again, once the mesh holds the whole
  // ring: the ring is a few hundred kilobytes, and some wheel skids in most frames of a race.
  std::size_t from = static_cast<std::size_t>(changedFrom_), to = static_cast<std::size_t>(changedTo_) + 1;
  // Sizes differ on the first copy, when the mesh has only reserved room; everything is then
  // copied, not just the changed span.
  if (mesh.vertices.size() != vertices.size() || mesh.triangles().size() != triangles.size()) {
    from = 0;
    to = MAX_MARKS;
    mesh.vertices.resize(vertices.size());
    mesh.normals.resize(normals.size());
    mesh.uv.resize(uvs.size());
    mesh.colors.resize(colors.size());
    mesh.triangles().resize(triangles.size());  // in the kept storage, not a fresh list
  }
  // These values suit min and max: the next section written becomes both ends of the range.
  changedFrom_ = MAX_MARKS;
  changedTo_ = -1;
  const auto copy = [](const auto& source, auto& target, std::size_t first, std::size_t last) {
    std::copy(source.begin() + static_cast<std::ptrdiff_t>(first), source.begin() + static_cast<std::ptrdiff_t>(last),
              target.begin() + static_cast<std::ptrdiff_t>(first));
  };
  copy(vertices, mesh.vertices, from * 4, to * 4);
  copy(normals, mesh.normals, from * 4, to * 4);
  copy(uvs, mesh.uv, from * 4, to * 4);
  copy(triangles, mesh.triangles(), from * 6, to * 6);
  for (std::size_t i = from * 4; i < to * 4; ++i)
    mesh.colors[i] = engine::Color{colors[i].r / 255.0f, colors[i].g / 255.0f, colors[i].b / 255.0f,
                                   colors[i].a / 255.0f};
  if (!haveSetBounds) {
    mesh.set_bounds(engine::Bounds{Vector3::zero(), Vector3{5000, 5000, 5000}});
    haveSetBounds = true;
  }
  mesh.MarkChangedKeepBounds();
  if (engine::MeshFilter* filter = mf.get()) filter->mesh = marksMesh;
}

// The ring, markIndex and written_ are left alone, so indices and serials held by callers still
// match.
void Skidmark::ClearSkidmarks() {
  if (marksMesh) {
    marksMesh->Clear();
    haveSetBounds = false;
  }
  AllocateArrays();
}

int Skidmark::drawnQuads() const {
  int quads = 0;
  // A written quad starts with base and base + 2, which differ; a blank one starts with 0 and 0.
  for (std::size_t s = 0; s < triangles.size(); s += 6)
    if (triangles[s] != triangles[s + 1]) ++quads;
  return quads;
}

// Checks the range, which section() does not, so -1 may be passed.
std::uint64_t Skidmark::serialOf(int index) const {
  return index >= 0 && index < static_cast<int>(skidmarks.size()) ? section(index).Serial : 0;
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::Skidmark) {
  using Kestrel::Skidmark;
  type.Base<engine::Behaviour>()
      .Field("skidmarksMaterial", &Skidmark::skidmarksMaterial)
      .Field("markIndex", &Skidmark::markIndex)
      .Property("drawnQuads", &Skidmark::drawnQuads)
      .Operation("ClearSkidmarks", &Skidmark::ClearSkidmarks);
}
