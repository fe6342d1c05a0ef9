#pragma once
// The project settings of assets/project.json, applied to the world: layer names and the
// collision matrix (world.layers()), tags (world.tags()), the fixed physics step (world.time()),
// and kept here: the build list, quality level names, the input section (read by the input
// layer) and named settings ("adGameId", ...).
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class World;

class ProjectSettings final : public WorldSystem {
 public:
  // Reads project.json from the assets root; a missing file leaves the engine defaults.
  explicit ProjectSettings(World& world);

  // Reads the file again (after the assets root changed). False, with one logged error, when it
  // exists but cannot be used; the world keeps what it had.
  bool Reload();
  // Whether the last read found a project.json it could not use (its error is logged).
  bool refused() const { return refused_; }
  // Applies settings from JSON in the project.json format.
  bool Apply(const nlohmann::json& project, std::string_view file = "project.json");

  const std::vector<std::string>& buildList() const { return buildList_; }
  // -1 for a scene not in the build list.
  int BuildIndexOf(std::string_view scene) const;
  const std::vector<std::string>& qualityNames() const { return qualityNames_; }
  int defaultQuality() const { return defaultQuality_; }
  const nlohmann::json& input() const { return input_; }
  const nlohmann::json& settings() const { return settings_; }
  // A named setting as text ("1234567"); `fallback` when it is missing.
  std::string Setting(std::string_view name, std::string_view fallback = "") const;
  bool SettingBool(std::string_view name, bool fallback = false) const;

 private:
  World& world_;
  bool refused_ = false;
  std::vector<std::string> buildList_;
  std::vector<std::string> qualityNames_{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  int defaultQuality_ = 3;
  nlohmann::json input_ = nlohmann::json::object();
  nlohmann::json settings_ = nlohmann::json::object();
};

}  // namespace engine
