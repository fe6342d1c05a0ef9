/*
 * Looks up names and values by scanning in the order they were added, so the first match wins in
 * both directions.
 */
#include "engine/reflect/EnumInfo.h"

namespace engine {

const std::string* EnumInfo::NameOf(std::int64_t value) const {
  for (const auto& [v, name] : values_)
    if (v == value) return &name;
  return nullptr;
}

std::optional<std::int64_t> EnumInfo::ValueOf(std::string_view name) const {
  for (const auto& [v, n] : values_)
    if (n == name) return v;
  return std::nullopt;
}

std::string EnumInfo::ToString(std::int64_t value) const {
  const std::string* name = NameOf(value);
  return name ? *name : std::to_string(value);
}

}  // namespace engine
