#pragma once
// The race HUD: one component on the HUD canvas that owns every on-screen race text and panel.
// It reads the race controller, the player's statistics, the rank table, the drift scorer and
// the player's vehicle every frame and redraws from them; the race pushes the countdown, race
// messages, failure and reward texts into it. Which panel shows follows the race state.
//
// Every element is optional: whatever the scene leaves empty is skipped (except the results and
// failed panels in the race-complete state, and the fade overlay for Next).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/routines/Routine.h"
#include "hud/RaceUIGroups.h"

namespace engine {
class Camera;
}  // namespace engine

namespace Kestrel {

class Statistics;
class DriftPointController;

class RaceUI : public engine::Behaviour {
 public:
  inline static engine::Ref<RaceUI> instance;

  ObjectRef startingGridPanel;
  std::vector<RacerInfoUI> startingGrid;
  ObjectRef racePanel;
  ObjectRef pausePanel;
  RacingUI racingUI;
  DriftingUI driftUI;
  VehicleUI vehicleUI;
  ObjectRef failRacePanel;
  // Registered as "failTitle" and "failReason" (the scene's names); the plain strings of those
  // names below keep what the race last asked for.
  TextRef failTitleLabel;
  TextRef failReasonLabel;
  ObjectRef raceCompletePanel;
  ObjectRef nextBtn;
  ObjectRef raceResultsPanel;
  ObjectRef driftResultsPanel;
  ObjectRef failedPanel;
  std::vector<RacerInfoUI> raceResults;
  DriftResults driftResults;
  Rewards rewardTexts;
  ObjectRef replayPanel;
  ImageRef progressBar;
  ImageRef screenFade;
  float fadeSpeed = 0.5f;
  bool fadeOnStart = true;
  bool fadeOnExit = true;
  std::string menuScene = "Menu";
  std::vector<std::string> raceInfos;  // race messages waiting to be shown; the last comes next

  // ---- hooks
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  // ---- called by the race
  void SetCountDownText(const std::string& value);
  void ShowRaceInfo(const std::string& info, float time, const engine::Color& c);
  engine::Routine RaceInfo(std::string info, float time, engine::Color c);
  void CheckRaceInfoList();
  engine::Routine ShowDriftRaceInfo(std::string info, engine::Color c);
  void RefreshInRaceStandings();
  void UpdateUIPanels();
  void SetFailRace(const std::string& title, const std::string& reason);
  void DisableRacePanelChildren();
  void SetFinishedText(const std::string& word);
  void SetRewardText(const std::string& currency, const std::string& vehicleUnlock,
                     const std::string& trackUnlock);
  engine::Routine ScreenFadeOut(float speed);
  engine::Routine ScreenFadeIn(float speed, std::string scene);

  // ---- buttons
  void StartCountDown(float time);
  void PauseResume();
  void Respawn();
  void Restart();
  void Exit();
  void Next();

  // ---- drawn every frame (public for tests and scripts)
  void UpdateUI();
  void VehicleGUI();
  void ShowStartingGrid();
  void ShowRaceResults();
  void ShowDriftResults();
  void ShowReplayUI();
  std::string GetPrevLapTime() const;
  std::string GetBestLapTime() const;

  Statistics* player() const { return player_.get(); }

  // The screen boxes (pixels) the race HUD covers now: the shown images of the race panel, and
  // the views drawn over `main` in a part of the screen (the minimap). Worked out once a frame
  // for every label that asks, into storage kept from frame to frame.
  const std::vector<engine::Rect>& CoveredScreenBoxes(const engine::Camera& main);

  // What the race last asked the HUD to show, kept whether or not the scene provides the text
  // (a headless test track has none): tests and scripts read these.
  std::string countdownText;
  std::string raceInfoText;
  float raceInfoSeconds = 0;
  engine::Color raceInfoColor = engine::Color::white();
  std::string failTitle;
  std::string failReason;
  std::string finishedText;
  std::string rewardCurrencyText;
  std::string rewardVehicleText;
  std::string rewardTrackText;
  bool racePanelChildrenHidden = false;
  float fadeOutSpeed = 0;
  int panelRefreshes = 0;
  int standingsRefreshes = 0;
  int rewardedVideoRequests = 0;

 private:
  void ClearUI();
  void ConfigureUiBasedOnRaceType();
  void DefaultUI();
  void TimeTrialUI();
  void CheckpointRaceUI();
  void EliminationRaceUI();
  void DriftRaceUI();
  void WrongwayUI();
  void ShowInRaceStandings();
  void CommonTexts(const std::string& rankLine, const std::string& lapLine, const std::string& current,
                   const std::string& total, const std::string& previous, const std::string& best);
  void AskForRewardedVideo();
  void LoadScene(const std::string& scene);

  engine::Ref<Statistics> player_;
  engine::Ref<DriftPointController> driftpointcontroller;
  bool wasComplete_ = false;  // the race-complete state was already entered
  // Texts rebuilt every frame into storage kept from frame to frame.
  std::string currentLapText_;
  // When VehicleGUI may next search for the 3D read-outs (unscaled seconds).
  static constexpr float k3DLookupInterval = 0.25f;
  float next3DLookup_ = 0.0f;
  mutable std::string bestTimeKey_;
  std::vector<engine::Rect> covered_;
  const engine::SceneObject* coverPanel_ = nullptr;
  std::vector<ImageRef> coverImages_;
  std::uint64_t coveredFrame_ = 0;
  const engine::Camera* coveredFor_ = nullptr;
};

}  // namespace Kestrel
