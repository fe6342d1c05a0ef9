#pragma once
// A kit vehicle controller; the race switches its control on at the start and the drivers write
// its inputs. Its physics comes with the kit vehicles.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Kestrel {

class Motorbike_Controller : public engine::Behaviour {
 public:
  enum class SpeedUnit { MPH = 0, KPH = 1 };

  bool controllable = false;
  float currentSpeed = 0;  // in _speedUnit
  SpeedUnit _speedUnit = SpeedUnit::MPH;
  float topSpeed = 150;  // in _speedUnit
  bool usingNitro = false;
  // Driver inputs, written by the player's or the AI's driver: motor and brake 0..1, steer -1..1.
  float motorInput = 0;
  float brakeInput = 0;
  float steerInput = 0;
  // The body that leans into bends (the rigid body never rolls); a ghost replays its tilt.
  engine::Ref<engine::SceneObject> chassis;
  engine::Ref<engine::SceneObject> brakelightGroup;
};

}  // namespace Kestrel
