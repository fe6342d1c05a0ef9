#pragma once

#include <string_view>

#include "engine/core/Operations.h"

namespace engine {

class SceneObject;
class World;

// Calls the named operation on every component of the object that has it, each inside the error
// boundary; a routine an operation returns starts on its component. Returns how many components
// took the call (0 when none has the operation).
int SendMessage(World& world, SceneObject& object, std::string_view operation, const CallArg& arg = {});

}  // namespace engine
