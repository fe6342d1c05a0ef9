#pragma once
// The game's ads as the HUD reaches them: a component of any loaded scene implements this (the
// game's ad manager), and the race-complete panel offers its rewarded video once. Without one,
// nothing is offered.
namespace Kestrel {

class RewardedVideoOffer {
 public:
  virtual ~RewardedVideoOffer() = default;
  virtual void ShowRewardedVideo() = 0;
};

}  // namespace Kestrel
