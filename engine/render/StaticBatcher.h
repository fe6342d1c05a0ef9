#pragma once
// Merges static renderers into one mesh per look, layer and ground cell, so that a street of a few
// hundred boxes costs a few draw calls while whole cells still cull. Plain materials that differ
// only in colour share a look: their colour moves into the vertex colours. A batch is rebuilt when
// a static renderer comes or goes, one of them moves, or a merged material changes colour.
#include <map>
#include <memory>
#include <string>
#include <tuple>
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

  // Software rasterisers pay dearly per draw call, so cells are large: a view of a city sees a
  // dozen or two of them.
  static constexpr float kCellSize = 128.0f;
  static constexpr std::size_t kSplitVertices = 4096;  // meshes bigger than a cell and this get cut

 private:
  struct Tracked {
    Renderable* renderable;
    std::uint64_t poseVersion;
    std::uint64_t meshVersion;
  };
  // What a batch is made for: material, layer, casts and receives shadows, ground cell x and z.
  using Key = std::tuple<const Material*, int, bool, bool, int, int>;
  struct Merge;
  void Rebuild(const std::vector<Renderable*>& renderables);
  // Adds a renderer's triangles, in world space, to the batches of its looks and cells.
  void MergeRenderer(Renderable& r, const Mesh& mesh, Merge& merge);
  // The batch of a key, made (drawing with `material`) when it is new.
  std::size_t BatchFor(const Key& key, const std::shared_ptr<Material>& material, Merge& merge);
  // The material a batch draws with in place of `material`: a shared white one for a plain
  // material (whose colour the vertices then carry), else the material itself.
  std::shared_ptr<Material> LookOf(const std::shared_ptr<Material>& material);

  bool dirty_ = true;
  std::vector<Tracked> tracked_;
  std::vector<Batch> batches_;
  std::map<const Material*, Color> baked_;  // merged materials (the renderers hold them) and their colour
  std::map<std::tuple<std::string, const Texture*, float, float, float, float, int>,
           std::shared_ptr<Material>>
      looks_;
};

}  // namespace engine
