/*
 * Delivers a named operation to one object's components in two passes: the first collects handles
 * to those that have it, the second calls each one still alive inside the world's guard.
 */
#include "engine/core/SendMessage.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

int SendMessage(World& world, SceneObject& object, std::string_view operation, const CallArg& arg) {
  const OperationCaller* caller = GetOperationCaller();
  if (!caller) return 0;
  // Handles first: a receiver may destroy its object or its neighbours.
  std::vector<Ref<Component>> receivers;
  for (const auto& component : object.components())
    if (caller->Has(*component, operation)) receivers.emplace_back(component.get());
  int delivered = 0;
  for (const auto& receiver : receivers) {
    Component* component = receiver.get();
    // Destroyed by an earlier receiver, so it is neither called nor counted.
    if (!component) continue;
    // Counted before the call, so a receiver whose operation fails still counts.
    ++delivered;
    world.Guard(component, operation, [&] {
      CallOutcome outcome = caller->Call(*component, operation, arg);
      if (outcome.routine)
        if (auto* behaviour = dynamic_cast<Behaviour*>(component))
          behaviour->StartRoutine(std::move(*outcome.routine));
    });
  }
  return delivered;
}

}  // namespace engine
