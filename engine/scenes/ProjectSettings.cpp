/*
 * Reads project.json, checks it and spreads its values over the world and the members here.
 * Reload, which the constructor also runs, finds and parses the file and passes the object to
 * Apply. Apply gathers each section into locals, with ReadLayers and ReadQuality returning an
 * error text or an empty string, and commits only after the last check. A section missing from the
 * JSON leaves the current value in place. The lookups at the end read what the last successful
 * Apply stored.
 */
#include "engine/scenes/ProjectSettings.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

bool StringList(const nlohmann::json& j, std::vector<std::string>& out) {
  if (!j.is_array()) return false;
  // Collected apart and moved at the end, so `out` keeps its old content when an item is not a
  // string. On success the list replaces it, even with an empty one.
  std::vector<std::string> list;
  for (const auto& item : j) {
    if (!item.is_string()) return false;
    list.push_back(item.get<std::string>());
  }
  out = std::move(list);
  return true;
}

using LayerNames = std::vector<std::pair<int, std::string>>;
using LayerPairs = std::vector<std::pair<int, int>>;

// "layers" and "collisionMatrix": the layer names to set and the pairs that stop colliding (by the
// new names or those already known). The error, or empty.
std::string ReadLayers(const nlohmann::json& project, const Layers& known, LayerNames& layers,
                       LayerPairs& ignored) {
  if (project.contains("layers")) {
    const auto& j = project["layers"];
    if (!j.is_object()) return "\"layers\" must map layer numbers to names: {\"0\": \"Default\"}";
    for (auto it = j.begin(); it != j.end(); ++it) {
      // stoi throws on a key such as "abc" or one too large for an int; index then stays -1 and
      // fails the check below.
      int index = -1;
      try {
        index = std::stoi(it.key());
      } catch (const std::exception&) {
      }
      if (!Layers::ValidLayer(index) || !it.value().is_string())
        return "layer '" + it.key() + "' must be a number 0..31 naming a string";
      layers.emplace_back(index, it.value().get<std::string>());
    }
  }
  // Names from this same JSON come first, since they are not in the world yet. With "layers" {"8":
  // "Enemy"}, "Enemy" gives 8 here, while a name not listed there is looked up in `known`. A value
  // that is not a string gives -1, reported below as an unknown layer.
  auto layerIndex = [&](const nlohmann::json& name) {
    if (!name.is_string()) return -1;
    for (const auto& [index, n] : layers)
      if (n == name.get<std::string>()) return index;
    return known.NameToLayer(name.get<std::string>());
  };
  if (!project.contains("collisionMatrix")) return "";
  const auto& j = project["collisionMatrix"];
  if (!j.is_object() || !j.contains("ignore") || !j["ignore"].is_array())
    return "\"collisionMatrix\" must be {\"ignore\": [[\"LayerA\", \"LayerB\"], ...]}";
  for (const auto& pair : j["ignore"]) {
    if (!pair.is_array() || pair.size() != 2) return "each ignored pair is [\"LayerA\", \"LayerB\"]";
    const int a = layerIndex(pair[0]), b = layerIndex(pair[1]);
    if (a < 0 || b < 0) return "unknown layer in the collision matrix: " + pair.dump();
    ignored.emplace_back(a, b);
  }
  return "";
}

// "quality": the level names and the default level. The error, or empty.
std::string ReadQuality(const nlohmann::json& project, std::vector<std::string>& names, int& defaultLevel) {
  if (!project.contains("quality")) return "";
  const auto& j = project["quality"];
  if (!j.is_object() || (j.contains("names") && !StringList(j["names"], names)))
    return "\"quality\" must be {\"names\": [...], \"default\": n}";
  if (j.contains("default")) {
    if (!j["default"].is_number_integer()) return "the default quality level must be an index";
    defaultLevel = j["default"].get<int>();
  }
  // Checked even when only "names" was given, because the default in force must fit the new list.
  // With a default of 3, a list of two names and no "default" is refused, and so is an empty list
  // whatever the default.
  if (defaultLevel < 0 || defaultLevel >= static_cast<int>(names.size()))
    return "the default quality level is out of range";
  return "";
}

}  // namespace

ProjectSettings::ProjectSettings(World& world) : world_(world) {
  Reload();
}

// False has two meanings that refused_ tells apart: with no file it stays false and nothing is
// logged; with an unusable file it is true.
bool ProjectSettings::Reload() {
  refused_ = false;
  auto& assets = world_.System<AssetDatabase>();
  if (!assets.FindFile("project.json", {""})) return false;
  auto text = assets.ReadText("project.json", {""});
  // Parsing with exceptions off yields a discarded value for bad syntax, and unreadable text
  // becomes a null value; the next test catches both.
  auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (json.is_discarded() || !json.is_object()) {
    Log::Error("project.json: not a JSON object");
    refused_ = true;
    return false;
  }
  refused_ = !Apply(json);
  return !refused_;
}

bool ProjectSettings::Apply(const nlohmann::json& project, std::string_view file) {
  // Everything is checked before anything is applied, so a bad file changes nothing.
  auto fail = [&](const std::string& message) {
    Log::Error("{}: {}", file, message);
    return false;
  };
  // These start from the current values, so writing them back later changes nothing for a missing
  // key. Tags start empty because they are added to the world's, not swapped for them.
  std::vector<std::string> buildList = buildList_, tags, qualityNames = qualityNames_;
  LayerNames layers;
  LayerPairs ignored;
  float fixedDeltaTime = world_.time().fixedDeltaTime();
  int defaultQuality = defaultQuality_;

  if (project.contains("buildList") && !StringList(project["buildList"], buildList))
    return fail("\"buildList\" must be a list of scene names");
  if (project.contains("tags") && !StringList(project["tags"], tags))
    return fail("\"tags\" must be a list of names");
  if (std::string error = ReadLayers(project, world_.layers(), layers, ignored); !error.empty())
    return fail(error);
  if (project.contains("fixedDeltaTime")) {
    // Shorter steps cost more physics steps per frame than any frame can take; longer ones
    // make the physics coarse enough to tunnel through walls.
    const auto& step = project["fixedDeltaTime"];
    // Both limits are allowed. The range is tested as a negated "inside", so a NaN in JSON built
    // in memory is refused too; comparing for "outside" would let it through.
    if (!step.is_number() || !(step.get<float>() >= 0.0001f && step.get<float>() <= 0.1f))
      return fail("\"fixedDeltaTime\" must be a number of seconds from 0.0001 to 0.1");
    fixedDeltaTime = project["fixedDeltaTime"].get<float>();
  }
  if (std::string error = ReadQuality(project, qualityNames, defaultQuality); !error.empty())
    return fail(error);
  if (project.contains("input") && !project["input"].is_object()) return fail("\"input\" must be an object");
  if (project.contains("settings") && !project["settings"].is_object())
    return fail("\"settings\" must be an object");

  // The commit starts here; no check may be added below, or a refusal would leave the settings
  // half applied.
  buildList_ = std::move(buildList);
  for (auto& tag : tags)
    if (!world_.tags().Known(tag)) world_.tags().Add(std::move(tag));
  for (auto& [index, name] : layers) world_.layers().SetName(index, std::move(name));
  // The pairs already hold layer numbers, so the renaming just above cannot change which layers
  // they mean.
  for (auto [a, b] : ignored) world_.layers().SetCollide(a, b, false);
  world_.time().set_fixedDeltaTime(fixedDeltaTime);
  qualityNames_ = std::move(qualityNames);
  defaultQuality_ = defaultQuality;
  // Each section is replaced whole, not merged key by key.
  if (project.contains("input")) input_ = project["input"];
  if (project.contains("settings")) settings_ = project["settings"];
  return true;
}

// The match is exact, and a scene listed twice gives its first position.
int ProjectSettings::BuildIndexOf(std::string_view scene) const {
  for (std::size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == scene) return static_cast<int>(i);
  return -1;
}

std::string ProjectSettings::Setting(std::string_view name, std::string_view fallback) const {
  auto found = settings_.find(std::string(name));
  if (found == settings_.end()) return std::string(fallback);
  // Strings come back without quotes and other values as JSON text: 1234567 gives "1234567" and
  // true gives "true". A key that holds null gives "null", not the fallback.
  return found->is_string() ? found->get<std::string>() : found->dump();
}

bool ProjectSettings::SettingBool(std::string_view name, bool fallback) const {
  auto found = settings_.find(std::string(name));
  // No conversion is made: the string "true" or the number 1 gives the fallback.
  return found != settings_.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

}  // namespace engine
