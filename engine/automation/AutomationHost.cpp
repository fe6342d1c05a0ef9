#include "engine/automation/AutomationHost.h"

#include "engine/core/Operations.h"
#include "engine/core/World.h"

namespace engine {

int AutomationHost::DeliverHostCall(const std::string& object, const std::string& operation,
                                    const std::string& argument) {
  World& world = this->world();
  SceneObject* receiver = world.Find(object);
  const OperationCaller* caller = GetOperationCaller();
  if (!receiver || !caller) return 0;
  // Handles first: a receiver may destroy its object or its neighbours.
  std::vector<Ref<Component>> receivers;
  for (const auto& component : receiver->components())
    if (caller->Has(*component, operation)) receivers.emplace_back(component.get());
  int delivered = 0;
  for (const auto& handle : receivers) {
    Component* component = handle.get();
    if (!component) continue;
    ++delivered;
    world.Guard(component, operation, [&] {
      CallOutcome outcome = caller->Call(*component, operation, CallArg(argument));
      if (outcome.routine)
        if (auto* behaviour = dynamic_cast<Behaviour*>(component))
          behaviour->StartRoutine(std::move(*outcome.routine));
    });
  }
  return delivered;
}

}  // namespace engine
