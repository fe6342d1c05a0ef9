#include "frontend/StoreStatics.h"

#include "engine/automation/StaticMembers.h"

namespace {

[[maybe_unused]] const bool registered = [] {
  using engine::StaticMembers;
  StaticMembers::RegisterSystemField("StoreManager.currentBusNum", &StoreStatics::currentBusNum);
  StaticMembers::RegisterSystemField("StoreManager.currentColorNum", &StoreStatics::currentColorNum);
  return true;
}();

}  // namespace
