#include "engine/platform/HostBridge.h"

#include "engine/core/Log.h"
#include "engine/core/Operations.h"
#include "engine/core/World.h"

namespace engine {

std::shared_ptr<HostClass> DesktopHostBridge::OpenClass(const std::string& className) {
  throw HostBridgeError("class " + className + " not found: the game runs without a host application");
}

int SendHostMessage(World& world, const std::string& objectName, const std::string& operation,
                    const std::string& argument) {
  SceneObject* object = world.Find(objectName);
  const OperationCaller* caller = GetOperationCaller();
  if (!object || !caller) {
    Log::Warning("host message {}(\"{}\"): there is no active object named '{}'", operation, argument,
                 objectName);
    return 0;
  }
  // Handles first: a receiver may destroy its object or its neighbours.
  std::vector<Ref<Component>> receivers;
  for (const auto& component : object->components())
    if (caller->Has(*component, operation)) receivers.emplace_back(component.get());
  int delivered = 0;
  for (const auto& receiver : receivers) {
    Component* component = receiver.get();
    if (!component) continue;
    ++delivered;
    world.Guard(component, operation, [&] {
      CallOutcome outcome = caller->Call(*component, operation, CallArg(argument));
      if (outcome.routine)
        if (auto* behaviour = dynamic_cast<Behaviour*>(component))
          behaviour->StartRoutine(std::move(*outcome.routine));
    });
  }
  if (delivered == 0)
    Log::Warning("host message {}(\"{}\"): no component of '{}' has that operation", operation, argument,
                 objectName);
  return delivered;
}

}  // namespace engine
