#include "city/SharedSceneryMeshes.h"

namespace city {

std::shared_ptr<engine::Mesh> SharedSceneryMeshes::Find(const std::string& key) const {
  const auto found = meshes_.find(key);
  return found == meshes_.end() ? nullptr : found->second.lock();
}

void SharedSceneryMeshes::Keep(const std::string& key, const std::shared_ptr<engine::Mesh>& mesh) {
  // Drop what nobody uses any more, so that rebuilt levels do not pile up keys.
  std::erase_if(meshes_, [](const auto& entry) { return entry.second.expired(); });
  meshes_[key] = mesh;
}

}  // namespace city
