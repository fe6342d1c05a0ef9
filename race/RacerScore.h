#pragma once
// A racer's score in the game that runs the race, which the kit ranks and shows without knowing
// the game: a game component on the racer implements it (the bus game counts passengers). Two
// racers that both carry a score rank by it; the standings name it after the racer, and in a scored
// race the results' vehicle column shows it.
namespace Kestrel {

class RacerScore {
 public:
  virtual ~RacerScore() = default;
  virtual int Score() const = 0;
};

}  // namespace Kestrel
