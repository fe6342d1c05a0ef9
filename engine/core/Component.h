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
  Transform& transform() const;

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

 private:
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
};

}  // namespace engine
