/*
 * Keeps a process-wide table of named getters and setters that take the World as an argument.
 * Names are stored with dots, and both registration and lookup put "::" into that form first, so
 * either spelling reaches the same entry. Find hands out pointers into the table.
 */
#include "engine/automation/StaticMembers.h"

#include <algorithm>
#include <memory>

namespace engine {
namespace {

// Built on first use, so a registration that runs during static initialization finds it ready.
// Entries are held by pointer, so growth of the vector leaves addresses from Find valid.
std::vector<std::unique_ptr<StaticMembers::Entry>>& Table() {
  static std::vector<std::unique_ptr<StaticMembers::Entry>> table;
  return table;
}

std::string Normalize(std::string name) {
  for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at))
    name.replace(at, 2, ".");
  return name;
}

}  // namespace

bool StaticMembers::Register(std::string name, Getter get, Setter set, Accepts accepts) {
  name = Normalize(std::move(name));
  auto& table = Table();
  for (auto& entry : table)
    if (entry->name == name) {
      entry->get = std::move(get);
      entry->set = std::move(set);
      entry->accepts = std::move(accepts);
      return true;
    }
  table.push_back(
      std::make_unique<Entry>(Entry{std::move(name), std::move(get), std::move(set), std::move(accepts)}));
  return true;
}

const StaticMembers::Entry* StaticMembers::Find(std::string_view rawName) {
  const std::string name = Normalize(std::string(rawName));
  const Entry* bySuffix = nullptr;
  int suffixMatches = 0;
  for (const auto& entry : Table()) {
    if (entry->name == name) return entry.get();
    const std::string& full = entry->name;
    // The '.' test stops "Manager.x" from matching "GameManager.x".
    if (full.size() > name.size() && full.ends_with(name) && full[full.size() - name.size() - 1] == '.') {
      bySuffix = entry.get();
      ++suffixMatches;
    }
  }
  return suffixMatches == 1 ? bySuffix : nullptr;
}

std::vector<std::string> StaticMembers::Names() {
  std::vector<std::string> names;
  for (const auto& entry : Table()) names.push_back(entry->name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
