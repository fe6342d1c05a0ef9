#pragma once
// Behaviour: a component that can be enabled and disabled and receives the world's hooks.
//
// Hook order, for every behaviour (proved by tests/engine/core/HookOrderTest.cpp):
//   OnCreate       once, when the object is first active in the hierarchy (at once when it is
//                  added to an active object; deferred while the object, or an ancestor, is
//                  inactive; after all fields are set when a scene or template is loaded).
//   OnEnable       right after OnCreate, and whenever the behaviour becomes enabled and active again.
//   OnStart        once, before the first OnUpdate / OnLateUpdate / OnPhysicsStep; an object created
//                  during a frame's walk gets it at the start of the next walk that would include it.
//   OnPhysicsStep  every fixed physics step, before the simulation; trigger and collision hooks follow
//                  the step.
//   OnUpdate, then routines and delayed calls that are due, then OnLateUpdate, every frame.
//   OnDisable      when it is disabled, its object deactivated, or before OnDestroy.
//   OnDestroy      when it is destroyed (end of frame for Destroy), if OnCreate ever ran.
// Disabled behaviours and behaviours on inactive objects get no update, physics or trigger hooks.
// Hooks are public so that the world can tell, at compile time, which of them a type overrides.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/routines/Routine.h"

namespace engine {

class Collider;
struct Collision;
struct CallArg;

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void set_enabled(bool value);
  bool isActiveAndEnabled() const { return enabled_ && ownerActive(); }

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnPhysicsStep() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnWillRenderObject() {}

  // Routines run on this behaviour and stop when its object is deactivated or destroyed.
  // The routine runs at once up to its first wait, as a managed engine's coroutines do.
  RoutineHandle StartRoutine(Routine routine);
  // Starts the operation of that name (a reflected operation returning a Routine).
  RoutineHandle StartRoutine(std::string_view operation);
  RoutineHandle StartRoutine(std::string_view operation, const CallArg& arg);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Delayed calls of a reflected zero-argument operation, in scaled time.
  void Invoke(std::string_view operation, float delay);
  void InvokeRepeating(std::string_view operation, float delay, float interval);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;

  HookMask hooks() const { return hooks_; }
  bool created() const { return created_; }
  bool started() const { return started_; }

 protected:
  Behaviour() = default;

 private:
  friend class SceneObject;
  friend class World;
  HookMask hooks_ = 0;
  bool enabled_ = true;
  bool created_ = false;    // OnCreate has run
  bool enabledHookRan_ = false;  // between OnEnable and OnDisable
  bool started_ = false;
  bool startQueued_ = false;
  int updateSlot_ = -1;  // its entry in the world's update list
};

}  // namespace engine
