#include "frontend/StoreStatics.h"

#include "engine/automation/StaticMembers.h"

namespace {

using engine::Value;
using engine::World;

bool SetInt(int& target, const Value& value) {
  auto number = value.AsInt();
  if (number) target = *number;
  return number.has_value();
}

[[maybe_unused]] const bool registered = [] {
  engine::StaticMembers::Register(
      "StoreManager.currentBusNum", [](World& w) { return Value(StoreStatics::Of(w).currentBusNum); },
      [](World& w, const Value& v) { return SetInt(StoreStatics::Of(w).currentBusNum, v); });
  engine::StaticMembers::Register(
      "StoreManager.currentColorNum", [](World& w) { return Value(StoreStatics::Of(w).currentColorNum); },
      [](World& w, const Value& v) { return SetInt(StoreStatics::Of(w).currentColorNum, v); });
  return true;
}();

}  // namespace
