#pragma once
// On a bus racer: takes the waiting passengers of the stations it drives through, and at the
// finish line decides the level: first place unlocks the next level, shows the HUD's next-level
// button and pays the level's cash. The passengers it carries are the bus's score in the race kit:
// the ranking, the standings and the results read them through the kit's RacerScore.
#include "engine/core/Behaviour.h"
#include "race/RacerScore.h"

class PickPassengers : public engine::Behaviour, public Kestrel::RacerScore {
 public:
  int numberOfPassengersPicked = 0;

  int Score() const override { return numberOfPassengersPicked; }

  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;

  /// The level has been decided at this bus's finish (paid or not); later crossings change nothing.
  bool levelDecided() const { return levelDecided_; }

 private:
  void FinishLine();
  float MinimumCompletion() const;

  bool levelDecided_ = false;
};
