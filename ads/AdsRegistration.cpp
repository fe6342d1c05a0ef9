/*
 * Gathers the registrations the ads rely on into one call: kit and engine libraries first, then
 * AdManager's type and the script statics.
 */
#include "ads/AdsRegistration.h"

#include "ads/AdManager.h"
#include "engine/automation/AutomationRegistration.h"
#include "engine/platform/PlatformRegistration.h"
#include "engine/reflect/RegisterTypes.h"
#include "race/KitRegistration.h"

void RegisterAdFlags();  // AdFlags.cpp

void RegisterAds() {
  Kestrel::RegisterKit();
  engine::RegisterAutomation();
  engine::RegisterPlatform();
  engine::RegisterTypes<AdManager>();
  RegisterAdFlags();
}
