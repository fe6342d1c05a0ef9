#pragma once
// Merges static renderers into one mesh per material, layer and 64 m ground cell, so that a street
// of a few hundred boxes costs a few draw calls while whole cells still cull. A batch is rebuilt
// when a static renderer comes or goes or one of them moves.
#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"

namespace engine {

class Renderable;

class StaticBatcher {
 public:
  struct Batch {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    Bounds bounds;
  };

  void MarkDirty() { dirty_ = true; }
  // Call once a frame with every registered renderable.
  void Update(const std::vector<Renderable*>& renderables);
  const std::vector<Batch>& batches() const { return batches_; }
  std::size_t batchedCount() const { return tracked_.size(); }

  static constexpr float kCellSize = 64.0f;

 private:
  struct Tracked {
    Renderable* renderable;
    std::uint64_t poseVersion;
    std::uint64_t meshVersion;
  };
  void Rebuild(const std::vector<Renderable*>& renderables);

  bool dirty_ = true;
  std::vector<Tracked> tracked_;
  std::vector<Batch> batches_;
};

}  // namespace engine
