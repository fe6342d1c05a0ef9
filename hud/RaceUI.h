#pragma once
// The race HUD, as far as the race controller drives it: the texts it sets and the panels it asks
// for. The drawing is not here yet; the texts are kept so that they can be read back.
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/routines/Routine.h"

namespace Kestrel {

class RaceUI : public engine::Behaviour {
 public:
  inline static engine::Ref<RaceUI> instance;

  void OnCreate() override { instance = this; }

  void SetCountDownText(const std::string& text) { countdownText = text; }
  void UpdateUIPanels() { ++panelRefreshes; }
  void SetFailRace(const std::string& title, const std::string& reason) {
    failTitle = title;
    failReason = reason;
  }
  void ShowRaceInfo(const std::string& text, float seconds, const engine::Color& color) {
    raceInfoText = text;
    raceInfoSeconds = seconds;
    raceInfoColor = color;
  }
  void DisableRacePanelChildren() { racePanelChildrenHidden = true; }
  void SetFinishedText(const std::string& word) { finishedText = word; }
  void SetRewardText(const std::string& currency, const std::string& vehicle, const std::string& track) {
    rewardCurrencyText = currency;
    rewardVehicleText = vehicle;
    rewardTrackText = track;
  }
  void RefreshInRaceStandings() { ++standingsRefreshes; }
  engine::Routine ScreenFadeOut(float speed) {
    fadeOutSpeed = speed;
    co_return;
  }

  // Last values shown.
  std::string countdownText;
  std::string failTitle;
  std::string failReason;
  std::string raceInfoText;
  float raceInfoSeconds = 0;
  engine::Color raceInfoColor = engine::Color::white();
  std::string finishedText;
  std::string rewardCurrencyText;
  std::string rewardVehicleText;
  std::string rewardTrackText;
  bool racePanelChildrenHidden = false;
  float fadeOutSpeed = 0;
  int panelRefreshes = 0;
  int standingsRefreshes = 0;
};

}  // namespace Kestrel
