/*
 * Gathers the automation, render and UI registrations and the quality statics, so a program needs
 * just one call.
 */
#include "engine/platform/PlatformRegistration.h"

#include "engine/automation/AutomationRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UiRegistration.h"

namespace engine {

void RegisterQualityStatics();  // Quality.cpp

void RegisterPlatform() {
  RegisterAutomation();
  RegisterRender();
  RegisterUi();
  RegisterQualityStatics();
}

}  // namespace engine
