#pragma once
// Assets the game loads by path at run time, from assets/resources/ only: "RacerNames" is
// resources/RacerNames.txt (a TextAsset), "PlayerVehicles/Bus" is resources/PlayerVehicles/Bus.json
// (a Template). A path that is absolute or climbs out with ".." loads nothing and logs an error.
#include <memory>
#include <string_view>
#include <typeindex>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/World.h"

namespace engine {

class Resources {
 public:
  template <class A>
  static std::shared_ptr<A> Load(World& world, std::string_view path) {
    return std::static_pointer_cast<A>(Load(world, std::type_index(typeid(A)), path));
  }
  static std::shared_ptr<void> Load(World& world, std::type_index type, std::string_view path);
};

}  // namespace engine
