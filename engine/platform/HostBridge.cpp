/*
 * Outgoing class lookups on the desktop end in an exception, while an incoming host message is
 * resolved to a scene object by name and passed to SendMessage, whose receiver count becomes the
 * result.
 */
#include "engine/platform/HostBridge.h"

#include "engine/core/Log.h"
#include "engine/core/Operations.h"
#include "engine/core/SendMessage.h"
#include "engine/core/World.h"

namespace engine {

std::shared_ptr<HostClass> DesktopHostBridge::OpenClass(const std::string& className) {
  throw HostBridgeError("class " + className + " not found: the game runs without a host application");
}

int SendHostMessage(World& world, const std::string& objectName, const std::string& operation,
                    const std::string& argument) {
  SceneObject* object = world.Find(objectName);
  // With no operation caller set there is nothing to run the operation, so this ends like a
  // missing object: one warning and 0.
  const OperationCaller* caller = GetOperationCaller();
  if (!object || !caller) {
    Log::Warning("host message {}(\"{}\"): there is no active object named '{}'", operation, argument,
                 objectName);
    return 0;
  }
  const int delivered = SendMessage(world, *object, operation, CallArg(argument));
  if (delivered == 0)
    Log::Warning("host message {}(\"{}\"): no component of '{}' has that operation", operation, argument,
                 objectName);
  return delivered;
}

}  // namespace engine
