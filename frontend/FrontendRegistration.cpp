/*
 * Readies everything the front end uses in one call: the kit, the ads and the engine libraries
 * first, then its own types, then the level and store statics.
 */
#include "frontend/FrontendRegistration.h"

#include "ads/AdsRegistration.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/automation/AutomationRegistration.h"
#include "engine/input/InputRegistration.h"
#include "engine/platform/PlatformRegistration.h"
#include "engine/reflect/RegisterTypes.h"
#include "engine/ui/UiRegistration.h"
#include "frontend/Bus.h"
#include "frontend/LevelsData.h"
#include "frontend/LevelsManager.h"
#include "frontend/MainMenuManager.h"
#include "frontend/OwnedBuses.h"
#include "frontend/PlayerPrefsManager.h"
#include "frontend/SoundManager.h"
#include "frontend/StoreManager.h"
#include "race/KitRegistration.h"

// Declared by hand, so these two must match the definitions in their own source files or linking
// fails.
void RegisterLevelStatics();  // LevelStatics.cpp
void RegisterStoreStatics();  // StoreStatics.cpp

void RegisterFrontend() {
  Kestrel::RegisterKit();
  RegisterAds();
  engine::RegisterAudio();
  engine::RegisterAutomation();
  engine::RegisterInput();
  engine::RegisterPlatform();
  engine::RegisterUi();
  // LevelsData is a record, not a component, but LevelsManager has a list of it as a field.
  engine::RegisterTypes<PlayerPrefsManager, SoundManager, MainMenuManager, LevelsData, LevelsManager, Bus,
                        StoreManager, OwnedBuses>();
  RegisterLevelStatics();
  RegisterStoreStatics();
}
