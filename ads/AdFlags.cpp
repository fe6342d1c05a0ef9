/*
 * Exposes the two AdFlags members to automation scripts, bound by member pointer under names that
 * start with AdManager.
 */
#include "ads/AdFlags.h"

#include "engine/automation/StaticMembers.h"

// Called by RegisterAds.
void RegisterAdFlags() {
  using engine::StaticMembers;
  StaticMembers::RegisterSystemField("AdManager.isShowAds", &AdFlags::isShowAds);
  StaticMembers::RegisterSystemField("AdManager.isShowBackButton", &AdFlags::isShowBackButton);
}
