#pragma once
// What the host application last said, for the whole run and across scene loads: whether ads
// may be shown (true until the host says otherwise) and the back-button flag, lower-cased. Kept
// in the world so that each test starts from the run-start values. Scripts read them as
// static:AdManager.isShowAds and static:AdManager.isShowBackButton.
#include <string>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

class AdFlags : public engine::WorldSystem {
 public:
  explicit AdFlags(engine::World&) {}

  bool isShowAds = true;
  std::string isShowBackButton = "true";

  static AdFlags& Of(engine::World& world) { return world.System<AdFlags>(); }
};
