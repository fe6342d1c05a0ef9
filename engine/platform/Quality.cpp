/*
 * Keeps the current quality level within the project's range and passes the matching settings to
 * the renderer. Names and the default level come from ProjectSettings, and scripts go through the
 * same SetLevel as C++ code.
 */
#include "engine/platform/Quality.h"

#include <fmt/format.h>

#include "engine/automation/StaticMembers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/scenes/ProjectSettings.h"

namespace engine {

Quality::Quality(World& world) : world_(world) {
  // Applies the project's default at once, so the renderer matches level() from construction on.
  SetLevel(world.System<ProjectSettings>().defaultQuality());
}

const std::vector<std::string>& Quality::names() const {
  return world_.System<ProjectSettings>().qualityNames();
}

int Quality::levelCount() const {
  const int named = static_cast<int>(names().size());
  // Without names the built-in levels are all selectable; names beyond the built-in count are
  // ignored.
  return named > 0 ? std::min(named, QualitySettings::kLevelCount) : QualitySettings::kLevelCount;
}

std::string Quality::levelName() const {
  const auto& all = names();
  // A level without a name is shown as its number, so level 2 becomes "2".
  return level_ < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(level_)]
                                               : std::to_string(level_);
}

void Quality::SetLevel(int level) {
  // Clamping comes first because levelName() below reads level_.
  level_ = Mathf::Clamp(level, 0, levelCount() - 1);
  QualitySettings settings = QualitySettings::Level(level_);
  settings.name = levelName();
  world_.System<Renderer>().SetQuality(settings);
}

// Called by RegisterPlatform.
void RegisterQualityStatics() {
  StaticMembers::Register(
      "Quality.level", [](World& w) { return Value(w.System<Quality>().level()); },
      [](World& w, const Value& v) {
        auto level = v.AsInt();
        Quality& quality = w.System<Quality>();
        // Scripts get a refusal where SetLevel would clamp: with 4 levels, writing 4 returns
        // false, while SetLevel(4) selects 3.
        if (!level || *level < 0 || *level >= quality.levelCount()) return false;
        quality.SetLevel(*level);
        return true;
      },
      [](World& w) { return fmt::format("0 to {}", w.System<Quality>().levelCount() - 1); });
}

}  // namespace engine
