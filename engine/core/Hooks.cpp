/*
 * Maps one hook bit to the name of the method it stands for.
 */
#include "engine/core/Hooks.h"

namespace engine {

const char* HookName(Hook hook) {
  switch (hook) {
    case Hook::Create: return "OnCreate";
    case Hook::Enable: return "OnEnable";
    case Hook::Start: return "OnStart";
    case Hook::Update: return "OnUpdate";
    case Hook::LateUpdate: return "OnLateUpdate";
    case Hook::PhysicsStep: return "OnPhysicsStep";
    case Hook::TriggerEnter: return "OnTriggerEnter";
    case Hook::TriggerStay: return "OnTriggerStay";
    case Hook::TriggerExit: return "OnTriggerExit";
    case Hook::CollisionEnter: return "OnCollisionEnter";
    case Hook::Disable: return "OnDisable";
    case Hook::Destroy: return "OnDestroy";
    case Hook::WillRenderObject: return "OnWillRenderObject";
  }
  // Reached by a value that is no single enumerator, such as two bits combined. With no default
  // case, compilers can warn when a new hook has no name here.
  return "hook";
}

}  // namespace engine
