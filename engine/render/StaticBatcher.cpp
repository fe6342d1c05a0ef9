#include "engine/render/StaticBatcher.h"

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
  const auto key = std::tuple{material->shader, material->mainTexture.get(), material->mainTextureScale.x,
                              material->mainTextureScale.y, material->mainTextureOffset.x,
                              material->mainTextureOffset.y, material->renderQueue};
  auto& look = looks_[key];
  if (!look) {
    look = std::make_shared<Material>(*material);
    look->name = material->name + " (static look)";
    look->color = Color::white();
  }
  baked_[material.get()] = material->color;
  return look;
}

void StaticBatcher::Rebuild(const std::vector<Renderable*>& renderables) {
  dirty_ = false;
  tracked_.clear();
  batches_.clear();
  baked_.clear();
  looks_.clear();
  using Key = std::tuple<const Material*, int, bool, bool, int, int>;
  std::map<Key, std::size_t> index;
  // Per batch and sub-mesh of the current renderer: where each of its vertices went (kUnused: not
  // yet). Sub-meshes keep their own copies, since each may carry another tint.
  constexpr std::uint32_t kUnused = 0xffffffffu;
  std::map<std::pair<std::size_t, std::size_t>, std::vector<std::uint32_t>> remaps;  // by batch, sub-mesh
  std::vector<Vector3> positions, normals;
  for (Renderable* r : renderables) {
    r->batched_ = false;
    if (!r->isStatic || r->hasWillRenderHooks_) continue;
    const Mesh* mesh = r->DrawMesh();
    if (!mesh || mesh->vertices.empty() || mesh->dynamic) continue;
    // Only materials that draw something count: a slot whose sub-mesh is empty draws nothing.
    const bool transparentAny = [&] {
      for (std::size_t sub = 0; sub < mesh->subMeshes.size() && !r->materials.empty(); ++sub) {
        const auto& m = r->materials[std::min(sub, r->materials.size() - 1)];
        if (!mesh->subMeshes[sub].empty() && m && m->IsTransparent()) return true;
      }
      return false;
    }();
    if (transparentAny) continue;  // blended surfaces must sort one by one
    r->batched_ = true;
    tracked_.push_back({r, r->transform().poseVersion(), mesh->version()});

    const Matrix4x4 model = r->DrawMatrix();
    // Normals move by the inverse transpose so that scaled boxes stay lit right.
    const Matrix4x4 normalMatrix = model.inverse().transpose();
    const bool mirrored = model.determinant() < 0.0f;
    positions.resize(mesh->vertices.size());
    normals.resize(mesh->vertices.size());
    for (std::size_t v = 0; v < mesh->vertices.size(); ++v) {
      positions[v] = model.MultiplyPoint3x4(mesh->vertices[v]);
      normals[v] = v < mesh->normals.size() ? Vector3::Normalize(normalMatrix.MultiplyVector(mesh->normals[v]))
                                            : Vector3::up();
    }
    // Something that fits in a cell stays whole in the cell of its centre; a road or a terrain
    // that spans many cells is cut along cell lines, triangle by triangle, so that the parts out of
    // view cull. A light mesh (a map's outline of the route) is not worth the extra draws.
    const Bounds worldBounds = mesh->bounds().Transformed(model);
    const bool spansCells = (worldBounds.size().x > kCellSize || worldBounds.size().z > kCellSize) &&
                            mesh->vertices.size() >= kSplitVertices;
    auto cellOf = [](const Vector3& p) {
      return std::pair{static_cast<int>(std::floor(p.x / kCellSize)), static_cast<int>(std::floor(p.z / kCellSize))};
    };
    const auto wholeCell = cellOf(worldBounds.center);

    remaps.clear();
    for (std::size_t sub = 0; sub < mesh->subMeshes.size(); ++sub) {
      const auto& source = mesh->subMeshes[sub];
      if (source.empty()) continue;
      const std::shared_ptr<Material>& given =
          r->materials.empty() ? nullptr : r->materials[std::min(sub, r->materials.size() - 1)];
      const std::shared_ptr<Material> material = LookOf(given);
      const Color tint = material.get() != given.get() ? given->color : Color::white();
      for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
        const std::uint32_t corners[3] = {source[i], source[mirrored ? i + 2 : i + 1],
                                          source[mirrored ? i + 1 : i + 2]};
        if (corners[0] >= positions.size() || corners[1] >= positions.size() || corners[2] >= positions.size())
          continue;
        const auto [cx, cz] =
            spansCells ? cellOf((positions[corners[0]] + positions[corners[1]] + positions[corners[2]]) / 3.0f)
                       : wholeCell;
        const Key key{material.get(), r->gameObject().layer(), r->castShadows, r->receiveShadows, cx, cz};
        auto [it, fresh] = index.try_emplace(key, batches_.size());
        if (fresh) {
          Batch batch;
          batch.mesh = std::make_shared<Mesh>();
          batch.mesh->name = "Static batch";
          batch.material = material;
          batch.layer = r->gameObject().layer();
          batch.castShadows = r->castShadows;
          batch.receiveShadows = r->receiveShadows;
          batches_.push_back(std::move(batch));
        }
        // Only the vertices a batch's triangles use go into it: a block of scenery is one mesh with
        // a sub-mesh per material, and copying it whole into every material's batch multiplied
        // the vertex work by the number of materials.
        auto& remap = remaps[{it->second, sub}];
        if (remap.empty()) remap.assign(positions.size(), kUnused);
        Mesh& out = *batches_[it->second].mesh;
        auto& tris = out.triangles();
        for (const std::uint32_t v : corners) {
          if (remap[v] == kUnused) {
            remap[v] = static_cast<std::uint32_t>(out.vertices.size());
            out.vertices.push_back(positions[v]);
            out.normals.push_back(normals[v]);
            out.uv.push_back(v < mesh->uv.size() ? mesh->uv[v] : Vector2{0, 0});
            out.colors.push_back((v < mesh->colors.size() ? mesh->colors[v] : Color::white()) * tint);
          }
          tris.push_back(remap[v]);
        }
      }
    }
  }
  for (Batch& b : batches_) {
    b.mesh->MarkChanged();
    b.bounds = b.mesh->bounds();
  }
  if (!tracked_.empty())
    Log::Info("static batching: {} renderers merged into {} meshes", tracked_.size(), batches_.size());
}

}  // namespace engine
