#pragma once
// A loaded scene: a name and the root objects it owns.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class World;

class Scene {
 public:
  Scene(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  World& world() const { return *world_; }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  std::size_t rootCount() const { return roots_.size(); }
  bool isLoaded() const { return true; }
  // The build-list index it was loaded from, -1 when loaded by path or made at run time.
  int buildIndex = -1;

 private:
  friend class World;
  friend class SceneObject;
  friend class Transform;
  World* world_;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
