/*
 * Registers KeyCode with the reflection layer through RegisterTypes.
 */
#include "engine/input/InputRegistration.h"

#include "engine/input/KeyCode.h"
#include "engine/reflect/RegisterTypes.h"

namespace engine {

void RegisterInput() {
  RegisterTypes<KeyCode>();
}

}  // namespace engine
