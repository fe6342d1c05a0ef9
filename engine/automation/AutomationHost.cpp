/*
 * Looks the receiver up by name and passes the operation on with its text argument; an unknown
 * name yields 0 rather than an error.
 */
#include "engine/automation/AutomationHost.h"

#include "engine/core/SendMessage.h"
#include "engine/core/World.h"

namespace engine {

int AutomationHost::DeliverHostCall(const std::string& object, const std::string& operation,
                                    const std::string& argument) {
  SceneObject* receiver = world().Find(object);
  if (!receiver) return 0;
  return SendMessage(world(), *receiver, operation, CallArg(argument));
}

}  // namespace engine
