/*
 * Takes a time trial from roll-out to start in two phases. OnStart puts the race in the racing
 * state and picks who steers; OnTriggerEnter waits for a line tag and launches StartTimeTrial,
 * which calls StartRace and gives the player control. The runningRoutine flag links the two
 * phases.
 */
#include "race/TimeTrialConfig.h"

#include "audio/SoundManager.h"
#include "camera/CameraManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/vehicle/CarController.h"
#include "hud/RaceUI.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "replay/GhostVehicle.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/Motorbike_Controller.h"

namespace Kestrel {

void TimeTrialConfig::OnStart() {
  RaceManager* race = RaceManager::instance.get();
  // Without a race manager nothing below runs, so the vehicle is not released either.
  if (!race) return;
  race->SwitchRaceState(RaceManager::RaceState::Racing);
  if (CameraManager* cameras = CameraManager::instance.get()) cameras->ActivatePlayerCamera();
  if (Statistics* stats = GetComponent<Statistics>()) {
    if (race->timeTrialAutoDrive) {
      stats->AIMode();
      if (RaceUI* ui = RaceUI::instance.get()) ui->ShowRaceInfo("Auto Drive...", 5, engine::Color::white());
    } else {
      stats->PlayerMode();
    }
  }
  // The vehicle may move now, but the race has not started: no clock runs until the line.
  if (auto* car = GetComponent<Car_Controller>()) car->controllable = true;
  if (auto* bike = GetComponent<Motorbike_Controller>()) bike->controllable = true;
  if (auto* bus = GetComponent<engine::CarController>()) bus->canControl = true;
}

void TimeTrialConfig::OnTriggerEnter(engine::Collider& other) {
  const bool line = other.gameObject().CompareTag("FinishLine") || other.gameObject().CompareTag("Finish");
  // Entries during the routine's one-second wait are ignored, since a second routine would call
  // StartRace again.
  if (line && !runningRoutine) StartRoutine(StartTimeTrial());
}

engine::Routine TimeTrialConfig::StartTimeTrial() {
  runningRoutine = true;
  if (RaceUI* ui = RaceUI::instance.get()) ui->SetCountDownText("GO!");
  if (auto* sound = SoundManager::instance.get()) sound->PlayDefaultSound(sound->startRaceSound);
  if (RaceManager* race = RaceManager::instance.get()) race->StartRace();
  if (GhostVehicle* ghost = GetComponent<GhostVehicle>(); ghost && RaceManager::instance->enableGhostVehicle) {
    // The best lap kept from an earlier run starts beside the car, from the same line.
    ghost->RaceSavedGhost();
    ghost->record = true;
  }
  // Matters after an auto-driven approach, where OnStart chose AIMode; otherwise it repeats the
  // PlayerMode call made there.
  if (Statistics* stats = GetComponent<Statistics>()) stats->PlayerMode();
  co_await engine::WaitSeconds{1};
  if (RaceUI* ui = RaceUI::instance.get()) ui->SetCountDownText("");
  // Comes last because the routine must first clear the GO! text. Once the component is gone,
  // later line crossings start nothing here.
  world().Destroy(*this);
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::TimeTrialConfig) {
  type.Base<engine::Behaviour>()
      .Property("runningRoutine", &Kestrel::TimeTrialConfig::started);
}
