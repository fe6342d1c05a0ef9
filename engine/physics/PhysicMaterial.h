#pragma once
// Surface properties of a collider. Materials are shared by name between colliders; a collider that
// is asked for its own `material` gets a private copy called "NAME (Instance)", so that tuning one
// collider leaves the others alone while surface tables can still match it by the shared name.
#include <memory>
#include <string>

namespace engine {

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

class PhysicMaterial {
 public:
  PhysicMaterial() = default;
  explicit PhysicMaterial(std::string materialName) : name(std::move(materialName)) {}

  std::string name;
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  // The copy a collider owns: same values, the name with " (Instance)" appended.
  std::shared_ptr<PhysicMaterial> Instantiate() const;
  // The name without a trailing " (Instance)".
  std::string baseName() const;

  static float Combine(PhysicMaterialCombine mode, float a, float b);
};

}  // namespace engine
