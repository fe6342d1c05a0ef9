/*
 * Builds the settings of one quality level from a fixed table. Each row fills the struct by
 * position, so its values must follow the order in which the members are declared.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

QualitySettings QualitySettings::Level(int level) {
  QualitySettings q;
  // Level -1 gives row 0 and level 9 becomes 5, which the default case handles.
  switch (std::clamp(level, 0, kLevelCount - 1)) {
    case 0:
      q = {"Very Low", false, 512, 0.0f, 1, 0, 0.6f, false, 0, 0.5f, 1.0f};
      break;
    case 1:
      q = {"Low", false, 1024, 0.0f, 1, 0, 0.75f, false, 1, 0.7f, 1.0f};
      break;
    case 2:
      q = {"Medium", false, 1024, 0.0f, 1, 0, 1.0f, false, 1, 0.85f, 1.0f};
      break;
    case 3:
      q = {"High", true, 1024, 50.0f, 2, 2, 1.0f, true, 2, 1.0f, 1.0f};
      q.softwareRenderScale = 0.5f;
      q.softwareShadowResolution = 512;
      break;
    case 4:
      q = {"Very High", true, 2048, 90.0f, 3, 4, 1.0f, true, 4, 1.25f, 8.0f, true};
      break;
    default:
      q = {"Ultra", true, 4096, 120.0f, 4, 8, 1.0f, true, 4, 1.5f, 16.0f, true};
      break;
  }
  return q;
}

}  // namespace engine
