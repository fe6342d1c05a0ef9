#pragma once
// The buses the player owns in the bus game, told to the kit's arcade menu so they can be raced
// there. It sits in the arcade menu scene; the names are the store's catalogue order (bus n is
// element n-1), and ownership is the store's unlock state of each.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "menu/OwnedVehicleSource.h"

class OwnedBuses : public engine::Behaviour, public Kestrel::OwnedVehicleSource {
 public:
  std::vector<std::string> busNames;

  std::vector<std::string> OwnedVehicles() const override;
};
