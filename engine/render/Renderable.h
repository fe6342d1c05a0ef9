#pragma once
// Base of every component that draws geometry (mesh renderers, particle systems, text meshes):
// its materials, shadow flags and world bounds. Renderables register with the Renderer while
// enabled and active, so the renderer walks a flat list and never searches the world.
#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Behaviour.h"

namespace engine {

class Renderer;
class Camera;

class Renderable : public Behaviour {
 public:
  // One material per sub-mesh; a mesh with more sub-meshes than materials reuses the last.
  std::vector<std::shared_ptr<Material>> materials;
  bool castShadows = true;
  bool receiveShadows = true;
  // Static scenery never moves: the renderer merges it into few large meshes per material.
  bool isStatic = false;

  std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials[0]; }
  void set_material(std::shared_ptr<Material> m);
  std::shared_ptr<Material> sharedMaterial() const { return material(); }

  // The mesh and its object-to-world matrix this frame (null: nothing to draw).
  virtual const Mesh* DrawMesh() const = 0;
  virtual Matrix4x4 DrawMatrix() const;
  // World-space box for culling.
  virtual Bounds bounds() const;
  // True when the last camera frame drew it (set by the renderer).
  bool isVisible() const { return visible_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  friend class StaticBatcher;
  bool batched_ = false;  // drawn as part of a static batch
  int registration_ = -1;  // index in the renderer's list
  bool visible_ = false;
  // Cached scan of the object's components for OnWillRenderObject.
  std::size_t scannedComponents_ = 0;
  bool hasWillRenderHooks_ = false;
};

}  // namespace engine
