// What the HUD exposes to scenes, bindings and scripts.
#include "engine/reflect/Reflect.h"
#include "hud/RaceUI.h"

// One record serves three tables: the starting grid, the live standings and the results. The grid
// fills position, name and vehicleName, while the results fill every field but parent.
BUSGAME_REFLECT_RECORD(Kestrel::RacerInfoUI) {
  using R = Kestrel::RacerInfoUI;
  // The quoted names are what the outside refers to, and they are independent of the C++ members:
  // a member can be renamed freely as long as its string stays the same.
  type.Field("parent", &R::parent)
      .Field("position", &R::position)
      .Field("name", &R::name)
      .Field("vehicleName", &R::vehicleName)
      .Field("bestLapTime", &R::bestLapTime)
      .Field("totalTime", &R::totalTime);
}

BUSGAME_REFLECT_RECORD(Kestrel::RacingUI) {
  using R = Kestrel::RacingUI;
  // The rows of inRaceStandings are RacerInfoUI records, so they go by the field names given
  // above.
  type.Field("rank", &R::rank)
      .Field("lap", &R::lap)
      .Field("currentLapTime", &R::currentLapTime)
      .Field("previousLapTime", &R::previousLapTime)
      .Field("bestLapTime", &R::bestLapTime)
      .Field("totalTime", &R::totalTime)
      .Field("countdown", &R::countdown)
      .Field("raceInfo", &R::raceInfo)
      .Field("finishedText", &R::finishedText)
      .Field("inRaceStandings", &R::inRaceStandings)
      .Field("playerColor", &R::playerColor)
      .Field("normalColor", &R::normalColor)
      .Field("wrongwayText", &R::wrongwayText)
      .Field("wrongwayImage", &R::wrongwayImage);
}

// Kept apart from DriftResults: the total is totalDriftPoints here and totalPoints there, so a
// name from one does not fit the other.
BUSGAME_REFLECT_RECORD(Kestrel::DriftingUI) {
  using D = Kestrel::DriftingUI;
  type.Field("driftPanel", &D::driftPanel)
      .Field("totalDriftPoints", &D::totalDriftPoints)
      .Field("currentDriftPoints", &D::currentDriftPoints)
      .Field("driftMultiplier", &D::driftMultiplier)
      .Field("driftStatus", &D::driftStatus)
      .Field("goldPoints", &D::goldPoints)
      .Field("silverPoints", &D::silverPoints)
      .Field("bronzePoints", &D::bronzePoints);
}

BUSGAME_REFLECT_RECORD(Kestrel::VehicleUI) {
  using V = Kestrel::VehicleUI;
  // needleRotation is a result: VehicleGUI overwrites it whenever a needle is set, so a value put
  // in from outside does not last. With the default angles and multiplier, speed 110 gives 110 /
  // 220 * 0.85 = 0.425 of the way from -20 to 220, which is 82, and the needle is turned to z -82.
  type.Field("currentSpeed", &V::currentSpeed)
      .Field("currentGear", &V::currentGear)
      .Field("nitroBar", &V::nitroBar)
      .Field("nitroGauge", &V::nitroGauge)
      .Field("speedText3D", &V::speedText3D)
      .Field("gearText3D", &V::gearText3D)
      .Field("needle", &V::needle)
      .Field("minNeedleAngle", &V::minNeedleAngle)
      .Field("maxNeedleAngle", &V::maxNeedleAngle)
      .Field("rotationMultiplier", &V::rotationMultiplier)
      .Field("needleRotation", &V::needleRotation);
}

BUSGAME_REFLECT_RECORD(Kestrel::DriftResults) {
  using D = Kestrel::DriftResults;
  // ShowDriftResults lights at most one medal: gold for rank 1, silver for rank 2, bronze for 3
  // and above, and none when the racer has no Statistics (rank 0).
  type.Field("totalPoints", &D::totalPoints)
      .Field("driftRaceTime", &D::driftRaceTime)
      .Field("bestDrift", &D::bestDrift)
      .Field("longestDrift", &D::longestDrift)
      .Field("gold", &D::gold)
      .Field("silver", &D::silver)
      .Field("bronze", &D::bronze);
}

BUSGAME_REFLECT_RECORD(Kestrel::Rewards) {
  using R = Kestrel::Rewards;
  // SetRewardText writes a line only when its string is not empty, so each of the three can be
  // filled by a separate payout.
  type.Field("rewardCurrency", &R::rewardCurrency)
      .Field("rewardVehicle", &R::rewardVehicle)
      .Field("rewardTrack", &R::rewardTrack);
}

// The names failTitle and failReason lead to the label references failTitleLabel and
// failReasonLabel, not to the members of RaceUI called failTitle and failReason, which hold the
// text last passed to SetFailRace.
BUSGAME_REFLECT(Kestrel::RaceUI) {
  using Kestrel::RaceUI;
  // fadeSpeed is opacity per second of scaled time, and leaving a scene uses twice that: at 0.5
  // the screen is covered in about one second. fadeOnExit governs Restart and Exit, but Next fades
  // whatever it says. rewardedVideoRequests is given only a getter, so it is offered for reading
  // and not as a field.
  type.Base<engine::Behaviour>()
      .Field("startingGridPanel", &RaceUI::startingGridPanel)
      .Field("startingGrid", &RaceUI::startingGrid)
      .Field("racePanel", &RaceUI::racePanel)
      .Field("pausePanel", &RaceUI::pausePanel)
      .Field("racingUI", &RaceUI::racingUI)
      .Field("driftUI", &RaceUI::driftUI)
      .Field("vehicleUI", &RaceUI::vehicleUI)
      .Field("failRacePanel", &RaceUI::failRacePanel)
      .Field("failTitle", &RaceUI::failTitleLabel)
      .Field("failReason", &RaceUI::failReasonLabel)
      .Field("raceCompletePanel", &RaceUI::raceCompletePanel)
      .Field("nextBtn", &RaceUI::nextBtn)
      .Field("raceResultsPanel", &RaceUI::raceResultsPanel)
      .Field("driftResultsPanel", &RaceUI::driftResultsPanel)
      .Field("failedPanel", &RaceUI::failedPanel)
      .Field("raceResults", &RaceUI::raceResults)
      .Field("driftResults", &RaceUI::driftResults)
      .Field("rewardTexts", &RaceUI::rewardTexts)
      .Field("replayPanel", &RaceUI::replayPanel)
      .Field("progressBar", &RaceUI::progressBar)
      .Field("screenFade", &RaceUI::screenFade)
      .Field("fadeSpeed", &RaceUI::fadeSpeed)
      .Field("fadeOnStart", &RaceUI::fadeOnStart)
      .Field("fadeOnExit", &RaceUI::fadeOnExit)
      .Field("menuScene", &RaceUI::menuScene)
      .Field("raceInfos", &RaceUI::raceInfos)
      .Property("rewardedVideoRequests", [](const RaceUI& ui) { return ui.rewardedVideoRequests; })
      .Operation("SetCountDownText", &RaceUI::SetCountDownText)
      .Operation("CheckRaceInfoList", &RaceUI::CheckRaceInfoList)
      .Operation("RefreshInRaceStandings", &RaceUI::RefreshInRaceStandings)
      .Operation("UpdateUIPanels", &RaceUI::UpdateUIPanels)
      .Operation("DisableRacePanelChildren", &RaceUI::DisableRacePanelChildren)
      .Operation("SetFinishedText", &RaceUI::SetFinishedText)
      .Operation("ScreenFadeOut", &RaceUI::ScreenFadeOut)
      .Operation("ShowStartingGrid", &RaceUI::ShowStartingGrid)
      .Operation("ShowRaceResults", &RaceUI::ShowRaceResults)
      .Operation("ShowDriftResults", &RaceUI::ShowDriftResults)
      .Operation("ShowReplayUI", &RaceUI::ShowReplayUI)
      .Operation("GetPrevLapTime", &RaceUI::GetPrevLapTime)
      .Operation("GetBestLapTime", &RaceUI::GetBestLapTime)
      .Operation("StartCountDown", &RaceUI::StartCountDown)
      .Operation("PauseResume", &RaceUI::PauseResume)
      .Operation("Respawn", &RaceUI::Respawn)
      .Operation("Restart", &RaceUI::Restart)
      .Operation("Exit", &RaceUI::Exit)
      .Operation("Next", &RaceUI::Next);
}
