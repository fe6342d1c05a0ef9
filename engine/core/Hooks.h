#pragma once
// Which hooks a behaviour type overrides, found at compile time so that the world dispatches each
// hook only to the components that implement it.
#include <cstdint>
#include <type_traits>

namespace engine {

enum class Hook : std::uint16_t {
  Create = 1 << 0,
  Enable = 1 << 1,
  Start = 1 << 2,
  Update = 1 << 3,
  LateUpdate = 1 << 4,
  PhysicsStep = 1 << 5,
  TriggerEnter = 1 << 6,
  TriggerStay = 1 << 7,
  TriggerExit = 1 << 8,
  CollisionEnter = 1 << 9,
  Disable = 1 << 10,
  Destroy = 1 << 11,
  WillRenderObject = 1 << 12,
};

using HookMask = std::uint16_t;

constexpr bool Has(HookMask mask, Hook hook) { return (mask & static_cast<HookMask>(hook)) != 0; }

const char* HookName(Hook hook);

class Behaviour;
class Collider;
struct Collision;

// A hook counts as overridden when T (or a base between T and Behaviour) declares it: then
// &T::Hook is a pointer to a member of that class instead of Behaviour.
template <class T>
constexpr HookMask HookMaskOf() {
  HookMask mask = 0;
  auto add = [&mask](bool overridden, Hook hook) {
    if (overridden) mask |= static_cast<HookMask>(hook);
  };
  add(!std::is_same_v<decltype(&T::OnCreate), void (Behaviour::*)()>, Hook::Create);
  add(!std::is_same_v<decltype(&T::OnEnable), void (Behaviour::*)()>, Hook::Enable);
  add(!std::is_same_v<decltype(&T::OnStart), void (Behaviour::*)()>, Hook::Start);
  add(!std::is_same_v<decltype(&T::OnUpdate), void (Behaviour::*)()>, Hook::Update);
  add(!std::is_same_v<decltype(&T::OnLateUpdate), void (Behaviour::*)()>, Hook::LateUpdate);
  add(!std::is_same_v<decltype(&T::OnPhysicsStep), void (Behaviour::*)()>, Hook::PhysicsStep);
  add(!std::is_same_v<decltype(&T::OnTriggerEnter), void (Behaviour::*)(Collider&)>,
      Hook::TriggerEnter);
  add(!std::is_same_v<decltype(&T::OnTriggerStay), void (Behaviour::*)(Collider&)>,
      Hook::TriggerStay);
  add(!std::is_same_v<decltype(&T::OnTriggerExit), void (Behaviour::*)(Collider&)>,
      Hook::TriggerExit);
  add(!std::is_same_v<decltype(&T::OnCollisionEnter),
                      void (Behaviour::*)(const Collision&)>,
      Hook::CollisionEnter);
  add(!std::is_same_v<decltype(&T::OnDisable), void (Behaviour::*)()>, Hook::Disable);
  add(!std::is_same_v<decltype(&T::OnDestroy), void (Behaviour::*)()>, Hook::Destroy);
  add(!std::is_same_v<decltype(&T::OnWillRenderObject), void (Behaviour::*)()>,
      Hook::WillRenderObject);
  return mask;
}

}  // namespace engine
