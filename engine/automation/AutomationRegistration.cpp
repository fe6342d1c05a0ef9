/*
 * Gathers the input, UI and engine static registrations behind one call, with the engine's own
 * statics last.
 */
#include "engine/automation/AutomationRegistration.h"

#include "engine/input/InputRegistration.h"
#include "engine/ui/UiRegistration.h"

namespace engine {

void RegisterEngineStatics();  // EngineStatics.cpp

void RegisterAutomation() {
  RegisterInput();
  RegisterUi();
  RegisterEngineStatics();
}

}  // namespace engine
