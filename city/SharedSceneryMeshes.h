#pragma once
// Scenery batches described by the same pieces (every waiting figure of a station is one) share
// one mesh, so that the renderer draws them together, one instanced draw per material. Kept per
// world; a mesh lives as long as something draws it.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/Mesh.h"
#include "engine/core/WorldSystem.h"

namespace engine {
class World;
}

namespace city {

class SharedSceneryMeshes : public engine::WorldSystem {
 public:
  explicit SharedSceneryMeshes(engine::World& /*world*/) {}

  // The mesh kept under `key`, or null when there is none or nothing uses it any more.
  std::shared_ptr<engine::Mesh> Find(const std::string& key) const;
  void Keep(const std::string& key, const std::shared_ptr<engine::Mesh>& mesh);

 private:
  std::unordered_map<std::string, std::weak_ptr<engine::Mesh>> meshes_;
};

}  // namespace city
