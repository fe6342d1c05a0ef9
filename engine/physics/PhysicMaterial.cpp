/*
 * Makes the named private copies of a material, recovers the shared name from such a copy, and
 * combines two surfaces' values by a chosen mode.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
constexpr std::string_view kInstanceSuffix = " (Instance)";
}

std::shared_ptr<PhysicMaterial> PhysicMaterial::Instantiate() const {
  auto copy = std::make_shared<PhysicMaterial>(*this);
  copy->name = name + std::string(kInstanceSuffix);
  return copy;
}

// Strips one suffix at most, so "Grass (Instance) (Instance)" gives "Grass (Instance)".
std::string PhysicMaterial::baseName() const {
  if (name.size() >= kInstanceSuffix.size() &&
      name.compare(name.size() - kInstanceSuffix.size(), kInstanceSuffix.size(), kInstanceSuffix) == 0)
    return name.substr(0, name.size() - kInstanceSuffix.size());
  return name;
}

float PhysicMaterial::Combine(PhysicMaterialCombine mode, float a, float b) {
  switch (mode) {
    case PhysicMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
      return a * b;
    case PhysicMaterialCombine::Maximum:
      return std::max(a, b);
    case PhysicMaterialCombine::Average:
      break;
  }
  // Average leaves the switch to end here, as would a value outside the enum: 0.6 and 0.2 give
  // 0.4.
  return (a + b) * 0.5f;
}

}  // namespace engine

BUSGAME_REFLECT_ENUM(engine::PhysicMaterialCombine) {
  using C = engine::PhysicMaterialCombine;
  e.Value(C::Average, "Average")
      .Value(C::Minimum, "Minimum")
      .Value(C::Multiply, "Multiply")
      .Value(C::Maximum, "Maximum");
}
