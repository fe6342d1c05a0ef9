#pragma once
// Text and template resources the race loads by path ("RacerNames", "PlayerVehicles/" + name).
// TODO(race-flow): replace with the engine's Resources once engine/scenes lands; until then the
// scene set-up (or a test) registers what the folder holds.
#include <map>
#include <optional>
#include <string>
#include "engine/core/WorldSystem.h"
#include "race/ObjectTemplate.h"

namespace Kestrel {

class ResourceFolder : public engine::WorldSystem {
 public:
  explicit ResourceFolder(engine::World&) {}

  void AddText(const std::string& path, std::string text) { texts_[path] = std::move(text); }
  void AddTemplate(const std::string& path, TemplateHandle source) { templates_[path] = std::move(source); }

  // Paths are confined to the folder: a path with "..", a backslash, a leading separator or a
  // leading dot in any part loads nothing and logs an error.
  std::optional<std::string> LoadText(const std::string& path) const;
  TemplateHandle LoadTemplate(const std::string& path) const;

  static bool IsConfinedPath(const std::string& path);

 private:
  std::map<std::string, std::string> texts_;
  std::map<std::string, TemplateHandle> templates_;
};

}  // namespace Kestrel
