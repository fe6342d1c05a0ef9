// The engine's own static members: clocks and the active scene. Audio and quality register theirs
// beside their systems' automation hooks.
#include <cmath>

#include "engine/automation/StaticMembers.h"
#include "engine/core/World.h"

namespace engine {

// Called by RegisterAutomation.
void RegisterEngineStatics() {
  // The three functions read the value, write it, and describe what is accepted. The setter
  // returns false for a value that is not a number, is negative or is not finite, and the clock
  // then keeps its old scale.
  StaticMembers::Register(
      "Time.timeScale", [](World& w) { return Value(w.time().timeScale()); },
      [](World& w, const Value& v) {
        auto scale = v.AsFloat();
        if (!scale || !std::isfinite(*scale) || *scale < 0) return false;
        w.time().set_timeScale(*scale);
        return true;
      },
      [](World&) { return std::string("a finite number from 0"); });
  // The clock readings below are registered with a getter alone. The world arrives as a parameter
  // at each reading, so nothing registered here holds on to a particular world.
  StaticMembers::Register("Time.time", [](World& w) { return Value(w.time().time()); });
  StaticMembers::Register("Time.unscaledTime", [](World& w) { return Value(w.time().unscaledTime()); });
  StaticMembers::Register("Time.deltaTime", [](World& w) { return Value(w.time().deltaTime()); });
  StaticMembers::Register("Time.unscaledDeltaTime",
                          [](World& w) { return Value(w.time().unscaledDeltaTime()); });
  StaticMembers::Register("Time.fixedDeltaTime", [](World& w) { return Value(w.time().fixedDeltaTime()); });
  StaticMembers::Register("Time.frameCount",
                          [](World& w) { return Value(static_cast<int>(w.time().frameCount())); });
  // Gives the active scene's name as text, not the scene itself.
  StaticMembers::Register("Scene.active", [](World& w) { return Value(w.activeScene().name()); });
}

}  // namespace engine
