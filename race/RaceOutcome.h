#pragma once
// What the game that runs a race decides about its end, asked by the kit without knowing the game:
// a component of the race scene implements it (the bus level controller). The HUD asks whether
// the player's race failed when the race completes, and hands the results' next button over;
// the race asks whether the game holds it before it lets the player pause.
// A race scene without one never fails and has no next race.
#include <string>

namespace Kestrel {

class RaceOutcome {
 public:
  virtual ~RaceOutcome() = default;
  // The race-complete state shows the failed panel in place of the results.
  virtual bool PlayerRaceFailed() const = 0;
  // The player asked for the next race: the game moves on and names the scene to fade into
  // (empty: stay).
  virtual std::string NextRace() = 0;
  // The game holds the race before it begins (a briefing the player confirms with time stopped):
  // the pause is refused meanwhile, as resuming would set time running behind the briefing.
  virtual bool HoldsRace() const { return false; }
};

}  // namespace Kestrel
