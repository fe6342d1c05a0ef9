#include "ads/AdFlags.h"

#include "engine/automation/StaticMembers.h"

namespace {

using engine::Value;
using engine::World;

[[maybe_unused]] const bool registered = [] {
  engine::StaticMembers::Register(
      "AdManager.isShowAds", [](World& w) { return Value(AdFlags::Of(w).isShowAds); },
      [](World& w, const Value& v) {
        auto flag = v.AsBool();
        if (flag) AdFlags::Of(w).isShowAds = *flag;
        return flag.has_value();
      });
  engine::StaticMembers::Register(
      "AdManager.isShowBackButton", [](World& w) { return Value(AdFlags::Of(w).isShowBackButton); },
      [](World& w, const Value& v) {
        auto text = v.AsString();
        if (text) AdFlags::Of(w).isShowBackButton = *text;
        return text.has_value();
      });
  return true;
}();

}  // namespace
