#pragma once
// Starts a time trial on the player's vehicle: it is added by the race controller when a time
// trial spawns the player. The vehicle approaches the start line (driven by the AI when the race
// says so) with no clock running; crossing the line starts the run, and the component then
// removes itself.
#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"

namespace Kestrel {

class TimeTrialConfig : public engine::Behaviour {
 public:
  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;
  engine::Routine StartTimeTrial();

  bool started() const { return runningRoutine; }

 private:
  bool runningRoutine = false;
};

}  // namespace Kestrel
