#pragma once
// On a bus racer: takes the waiting passengers of the stations it drives through, and at the
// finish line decides the level: first place unlocks the next level, shows the HUD's next-level
// button and pays the level's cash. The ranking also reads how many passengers a bus carries.
#include "engine/core/Behaviour.h"

class PickPassengers : public engine::Behaviour {
 public:
  int numberOfPassengersPicked = 0;

  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;

  /// The level has been decided at this bus's finish (paid or not); later crossings change nothing.
  bool levelDecided() const { return levelDecided_; }

 private:
  void FinishLine();
  float MinimumCompletion() const;

  bool levelDecided_ = false;
};
