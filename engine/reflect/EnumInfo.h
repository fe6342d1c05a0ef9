#pragma once
// The value names of a registered enum: one table serves stored text, scene files and scripts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class EnumInfo {
 public:
  EnumInfo(std::type_index type, std::string name) : type_(type), name_(std::move(name)) {}

  std::type_index type() const { return type_; }
  const std::string& name() const { return name_; }
  const std::vector<std::pair<std::int64_t, std::string>>& values() const { return values_; }

  void Add(std::int64_t value, std::string name) { values_.emplace_back(value, std::move(name)); }
  // The first name registered for the value; null for a value without a name.
  const std::string* NameOf(std::int64_t value) const;
  std::optional<std::int64_t> ValueOf(std::string_view name) const;
  // The name, or the number in decimal when the value has none.
  std::string ToString(std::int64_t value) const;

 private:
  std::type_index type_;
  std::string name_;
  std::vector<std::pair<std::int64_t, std::string>> values_;
};

}  // namespace engine
