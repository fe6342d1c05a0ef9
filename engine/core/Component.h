#pragma once
// A component lives on one scene object and is owned by it.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const { return *transform_; }

  // Shorthands for the owner's lookups.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;

  // The readable type name used in error messages and by reflection ("Kestrel::RaceManager").
  std::string TypeName() const;
  // The object path and type, for log lines: "/Race/Manager (Kestrel::RaceManager)".
  std::string Describe() const;

 protected:
  Component() = default;
  // The owner's activeInHierarchy(), kept here by the owner: the frame's hook walks ask it of
  // every behaviour, and this way need not touch the scene object.
  bool ownerActive() const { return ownerActive_; }

 private:
  friend class SceneObject;
  bool ownerActive_ = false;  // in the padding behind Object's fields
  SceneObject* owner_ = nullptr;
  Transform* transform_ = nullptr;  // the owner's, which never changes
};

}  // namespace engine
