#include "engine/render/StaticBatcher.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderable.h"

namespace engine {

void StaticBatcher::Update(const std::vector<Renderable*>& renderables) {
  if (!dirty_) {
    // Every tracked renderer is still registered: leaving would have marked us dirty.
    for (const Tracked& t : tracked_) {
      const Mesh* mesh = t.renderable->DrawMesh();
      if (t.renderable->transform().poseVersion() != t.poseVersion ||
          (mesh ? mesh->version() : 0) != t.meshVersion) {
        dirty_ = true;
        break;
      }
    }
    for (const auto& [material, color] : baked_)
      if (!(material->color == color)) dirty_ = true;
  }
  if (dirty_) Rebuild(renderables);
}

std::shared_ptr<Material> StaticBatcher::LookOf(const std::shared_ptr<Material>& material) {
  if (!material || material->HasNamedProperties()) return material;
  const auto key = std::tuple{material->shader,
                              material->mainTexture.get(),
                              material->mainTextureScale.x,
                              material->mainTextureScale.y,
                              material->mainTextureOffset.x,
                              material->mainTextureOffset.y,
                              material->renderQueue};
  auto& look = looks_[key];
  if (!look) {
    look = std::make_shared<Material>(*material);
    look->name = material->name + " (static look)";
    look->color = Color::white();
  }
  baked_[material.get()] = material->color;
  return look;
}

// Where a rebuild stands: the batch of each key and, for the renderer being merged, where each of
// its vertices went in each batch.
struct StaticBatcher::Merge {
  std::map<Key, std::size_t> index;
  // Per batch and sub-mesh of the current renderer (kUnused: not yet). Sub-meshes keep their own
  // copies, since each may carry another tint.
  std::map<std::pair<std::size_t, std::size_t>, std::vector<std::uint32_t>> remaps;
  std::vector<Vector3> positions, normals;  // the current renderer's, in world space
  static constexpr std::uint32_t kUnused = 0xffffffffu;
};

namespace {

// Only materials that draw something count: a slot whose sub-mesh is empty draws nothing.
bool DrawsTransparent(const Renderable& r, const Mesh& mesh) {
  for (std::size_t sub = 0; sub < mesh.subMeshes.size() && !r.materials.empty(); ++sub) {
    const auto& m = r.materials[std::min(sub, r.materials.size() - 1)];
    if (!mesh.subMeshes[sub].empty() && m && m->IsTransparent()) return true;
  }
  return false;
}

std::pair<int, int> CellOf(const Vector3& p) {
  return {static_cast<int>(std::floor(p.x / StaticBatcher::kCellSize)),
          static_cast<int>(std::floor(p.z / StaticBatcher::kCellSize))};
}

}  // namespace

void StaticBatcher::Rebuild(const std::vector<Renderable*>& renderables) {
  dirty_ = false;
  tracked_.clear();
  batches_.clear();
  baked_.clear();
  looks_.clear();
  Merge merge;
  for (Renderable* r : renderables) {
    r->batched_ = false;
    if (!r->isStatic || r->hasWillRenderHooks_) continue;
    const Mesh* mesh = r->DrawMesh();
    if (!mesh || mesh->vertices.empty() || mesh->dynamic) continue;
    if (DrawsTransparent(*r, *mesh)) continue;  // blended surfaces must sort one by one
    r->batched_ = true;
    tracked_.push_back({r, r->transform().poseVersion(), mesh->version()});
    MergeRenderer(*r, *mesh, merge);
  }
  for (Batch& b : batches_) {
    b.mesh->MarkChanged();
    b.bounds = b.mesh->bounds();
  }
  if (!tracked_.empty())
    Log::Info("static batching: {} renderers merged into {} meshes", tracked_.size(), batches_.size());
}

void StaticBatcher::MergeRenderer(Renderable& r, const Mesh& mesh, Merge& merge) {
  const Matrix4x4 model = r.DrawMatrix();
  // Normals move by the inverse transpose so that scaled boxes stay lit right.
  const Matrix4x4 normalMatrix = model.inverse().transpose();
  merge.positions.resize(mesh.vertices.size());
  merge.normals.resize(mesh.vertices.size());
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
    merge.positions[v] = model.MultiplyPoint3x4(mesh.vertices[v]);
    merge.normals[v] = v < mesh.normals.size()
                           ? Vector3::Normalize(normalMatrix.MultiplyVector(mesh.normals[v]))
                           : Vector3::up();
  }
  // Something that fits in a cell stays whole in the cell of its centre; a road or a terrain
  // that spans many cells is cut along cell lines, triangle by triangle, so that the parts out of
  // view cull. A light mesh (a map's outline of the route) is not worth the extra draws.
  const Bounds worldBounds = mesh.bounds().Transformed(model);
  const bool spansCells = (worldBounds.size().x > kCellSize || worldBounds.size().z > kCellSize) &&
                          mesh.vertices.size() >= kSplitVertices;
  const auto wholeCell = CellOf(worldBounds.center);
  const bool mirrored = model.determinant() < 0.0f;

  merge.remaps.clear();
  for (std::size_t sub = 0; sub < mesh.subMeshes.size(); ++sub) {
    const auto& source = mesh.subMeshes[sub];
    if (source.empty()) continue;
    const std::shared_ptr<Material>& given =
        r.materials.empty() ? nullptr : r.materials[std::min(sub, r.materials.size() - 1)];
    const std::shared_ptr<Material> material = LookOf(given);
    const Color tint = material.get() != given.get() ? given->color : Color::white();
    const auto& positions = merge.positions;
    for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
      const std::uint32_t corners[3] = {source[i], source[mirrored ? i + 2 : i + 1],
                                        source[mirrored ? i + 1 : i + 2]};
      if (corners[0] >= positions.size() || corners[1] >= positions.size() || corners[2] >= positions.size())
        continue;
      const auto [cx, cz] =
          spansCells ? CellOf((positions[corners[0]] + positions[corners[1]] + positions[corners[2]]) / 3.0f)
                     : wholeCell;
      const std::size_t batch = BatchFor(
          {material.get(), r.gameObject().layer(), r.castShadows, r.receiveShadows, cx, cz}, material, merge);
      // Only the vertices a batch's triangles use go into it: a block of scenery is one mesh with
      // a sub-mesh per material, and copying it whole into every material's batch multiplied
      // the vertex work by the number of materials.
      auto& remap = merge.remaps[{batch, sub}];
      if (remap.empty()) remap.assign(positions.size(), Merge::kUnused);
      Mesh& out = *batches_[batch].mesh;
      auto& tris = out.triangles();
      for (const std::uint32_t v : corners) {
        if (remap[v] == Merge::kUnused) {
          remap[v] = static_cast<std::uint32_t>(out.vertices.size());
          out.vertices.push_back(positions[v]);
          out.normals.push_back(merge.normals[v]);
          out.uv.push_back(v < mesh.uv.size() ? mesh.uv[v] : Vector2{0, 0});
          out.colors.push_back((v < mesh.colors.size() ? mesh.colors[v] : Color::white()) * tint);
        }
        tris.push_back(remap[v]);
      }
    }
  }
}

std::size_t StaticBatcher::BatchFor(const Key& key, const std::shared_ptr<Material>& material, Merge& merge) {
  auto [it, fresh] = merge.index.try_emplace(key, batches_.size());
  if (fresh) {
    Batch batch;
    batch.mesh = std::make_shared<Mesh>();
    batch.mesh->name = "Static batch";
    batch.material = material;
    batch.layer = std::get<1>(key);
    batch.castShadows = std::get<2>(key);
    batch.receiveShadows = std::get<3>(key);
    batches_.push_back(std::move(batch));
  }
  return it->second;
}

}  // namespace engine
