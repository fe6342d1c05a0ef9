#pragma once
// Base of everything the world owns and hands out handles to: scene objects and components.
#include <memory>
#include <string>

#include "engine/core/ObjectId.h"

namespace engine {

class World;

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  World& world() const { return *world_; }
  bool attached() const { return world_ != nullptr; }
  const std::shared_ptr<ObjectRegistry>& registry() const { return registry_; }

  // Marked by Destroy: the object still works until the end of the frame, then goes away.
  bool destroyPending() const { return destroyPending_; }

 protected:
  // The world gives the object its identity when it takes ownership of it.
  Object() = default;

 private:
  friend class World;
  World* world_ = nullptr;
  std::shared_ptr<ObjectRegistry> registry_;
  ObjectId id_;
  bool destroyPending_ = false;
};

}  // namespace engine
