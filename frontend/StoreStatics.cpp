/*
 * Ties the two numbers held by StoreStatics to the StoreManager names under which static field
 * lookups find them.
 */
#include "frontend/StoreStatics.h"

#include "engine/automation/StaticMembers.h"

// Called by RegisterFrontend.
void RegisterStoreStatics() {
  using engine::StaticMembers;
  StaticMembers::RegisterSystemField("StoreManager.currentBusNum", &StoreStatics::currentBusNum);
  StaticMembers::RegisterSystemField("StoreManager.currentColorNum", &StoreStatics::currentColorNum);
}
