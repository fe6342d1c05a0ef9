/*
 * Connects a behaviour to its world: enabling reaches the world's enable and disable handling, and
 * routines and delayed calls go to the world's routine scheduler with this behaviour as owner. The
 * scheduling methods go through world() directly, without the attached() check that set_enabled
 * makes.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Operations.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Behaviour::~Behaviour() = default;


void Behaviour::set_enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // When detached or inactive, just the flag changes and the world is not told. attached() is
  // tested first, before gameObject() is used.
  if (!attached() || !gameObject().activeInHierarchy()) return;
  if (value)
    world().EnableBehaviour(*this);
  else
    world().DisableBehaviour(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!gameObject().activeInHierarchy()) {
    Log::Error("{} cannot start a routine while its object is inactive", Describe());
    return {};
  }
  return world().routines().Start(*this, std::move(routine));
}

RoutineHandle Behaviour::StartRoutine(std::string_view operation) { return StartRoutine(operation, CallArg{}); }

RoutineHandle Behaviour::StartRoutine(std::string_view operation, const CallArg& arg) {
  // Calling the operation is what yields the routine. An unknown operation gives an empty handle,
  // and the active check follows in the Routine overload.
  CallOutcome outcome = CallOperation(*this, operation, arg);
  if (!outcome.found) return {};
  if (!outcome.routine) {
    Log::Error("{}: operation '{}' is not a routine", Describe(), operation);
    return {};
  }
  return StartRoutine(std::move(*outcome.routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { world().routines().Stop(handle); }
void Behaviour::StopAllRoutines() { world().routines().StopAllOf(*this); }

void Behaviour::Invoke(std::string_view operation, float delay) {
  // -1 fills the place where InvokeRepeating passes its interval.
  world().routines().Invoke(*this, operation, delay, -1.0f);
}
void Behaviour::InvokeRepeating(std::string_view operation, float delay, float interval) {
  world().routines().Invoke(*this, operation, delay, interval);
}
void Behaviour::CancelInvoke() { world().routines().CancelInvoke(*this, {}); }
void Behaviour::CancelInvoke(std::string_view operation) { world().routines().CancelInvoke(*this, operation); }
bool Behaviour::IsInvoking(std::string_view operation) const {
  return world().routines().IsInvoking(*this, operation);
}

}  // namespace engine
