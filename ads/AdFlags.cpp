#include "ads/AdFlags.h"

#include "engine/automation/StaticMembers.h"

namespace {

[[maybe_unused]] const bool registered = [] {
  using engine::StaticMembers;
  StaticMembers::RegisterSystemField("AdManager.isShowAds", &AdFlags::isShowAds);
  StaticMembers::RegisterSystemField("AdManager.isShowBackButton", &AdFlags::isShowBackButton);
  return true;
}();

}  // namespace
