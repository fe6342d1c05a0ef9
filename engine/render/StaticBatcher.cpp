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
  }
  if (dirty_) Rebuild(renderables);
}

void StaticBatcher::Rebuild(const std::vector<Renderable*>& renderables) {
  dirty_ = false;
  tracked_.clear();
  batches_.clear();
  using Key = std::tuple<const Material*, int, bool, bool, int, int>;
  std::map<Key, std::size_t> index;
  for (Renderable* r : renderables) {
    r->batched_ = false;
    if (!r->isStatic || r->hasWillRenderHooks_) continue;
    const Mesh* mesh = r->DrawMesh();
    if (!mesh || mesh->vertices.empty() || mesh->dynamic) continue;
    const Matrix4x4 model = r->DrawMatrix();
    const Bounds worldBounds = mesh->bounds().Transformed(model);
    const int cx = static_cast<int>(std::floor(worldBounds.center.x / kCellSize));
    const int cz = static_cast<int>(std::floor(worldBounds.center.z / kCellSize));
    // Normals move by the inverse transpose so that scaled boxes stay lit right.
    const Matrix4x4 normalMatrix = model.inverse().transpose();
    const bool transparentAny = [&] {
      for (const auto& m : r->materials)
        if (m && m->IsTransparent()) return true;
      return false;
    }();
    if (transparentAny) continue;  // blended surfaces must sort one by one
    r->batched_ = true;
    tracked_.push_back({r, r->transform().poseVersion(), mesh->version()});
    for (std::size_t sub = 0; sub < mesh->subMeshes.size(); ++sub) {
      const auto& source = mesh->subMeshes[sub];
      if (source.empty()) continue;
      std::shared_ptr<Material> material =
          r->materials.empty() ? nullptr : r->materials[std::min(sub, r->materials.size() - 1)];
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
      Mesh& out = *batches_[it->second].mesh;
      const auto base = static_cast<std::uint32_t>(out.vertices.size());
      // Only the vertices this sub-mesh uses would be tighter; whole meshes are simpler and
      // scenery rarely has more than one sub-mesh.
      for (std::size_t v = 0; v < mesh->vertices.size(); ++v) {
        out.vertices.push_back(model.MultiplyPoint3x4(mesh->vertices[v]));
        out.normals.push_back(v < mesh->normals.size()
                                  ? Vector3::Normalize(normalMatrix.MultiplyVector(mesh->normals[v]))
                                  : Vector3::up());
        out.uv.push_back(v < mesh->uv.size() ? mesh->uv[v] : Vector2{0, 0});
        out.colors.push_back(v < mesh->colors.size() ? mesh->colors[v] : Color::white());
      }
      auto& tris = out.triangles();
      const bool mirrored = model.determinant() < 0.0f;
      for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
        tris.push_back(base + source[i]);
        tris.push_back(base + source[mirrored ? i + 2 : i + 1]);
        tris.push_back(base + source[mirrored ? i + 1 : i + 2]);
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
