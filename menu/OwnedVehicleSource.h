#pragma once
// The vehicles of the game that runs the kit which the player owns there and may race in the
// kit's arcade (the bus game: its bought buses). A component of the menu scene implements it; the
// arcade menu finds it by this interface and never knows the game.
#include <string>
#include <vector>

namespace Kestrel {

class OwnedVehicleSource {
 public:
  virtual ~OwnedVehicleSource() = default;
  // Vehicle template names under the player-vehicle folder, in the game's own order.
  virtual std::vector<std::string> OwnedVehicles() const = 0;
};

}  // namespace Kestrel
