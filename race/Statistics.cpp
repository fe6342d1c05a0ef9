/*
 * Keeps one racer's progress through the race and reports its knockout or finish to RaceManager.
 * Start-up gathers the route nodes and the checkpoints that count for the race type. Every frame
 * then registers nodes, runs the clocks and looks for wrong-way driving or a flipped vehicle,
 * while trigger entries close laps and credit checkpoints. The two sides meet in passedAllNodes:
 * the frame update sets it, and the finish line needs it. finishedRace and knockedOut stop the
 * clocks, laps and checkpoints, and rank is written from outside by RankManager.
 */
#include "race/Statistics.h"

#include <cmath>

#include <fmt/format.h>

#include "audio/SoundManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleSettings.h"
#include "hud/RaceUI.h"
#include "race/RaceManager.h"
#include "race/RankManager.h"
#include "replay/GhostVehicle.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/Motorbike_Controller.h"
#include "vehicles/OpponentControl.h"

namespace Kestrel {

namespace {

// The race sound manager names its cues; these two are the checkpoint and speed-trap cues.
constexpr const char* kCheckpointSound = "checkpointSound";
constexpr const char* kSpeedTrapSound = "speedTrapSound";

bool IsFinishLine(const engine::SceneObject& object) {
  return object.CompareTag("FinishLine") || object.CompareTag("Finish");
}

}  // namespace

// ---------------------------------------------------------------- set-up

void Statistics::OnStart() {
  // The methods below use the instance without testing it, so the component switches itself off
  // when there is none.
  if (!RaceManager::instance) {
    set_enabled(false);
    return;
  }
  FindPath();
  FindCheckpoints();
  Initialize();
}

// The order in which the children are returned becomes the route, because GetPath walks the list
// by index. The search also returns the container's own transform, which is no node and is left
// out.
void Statistics::FindPath() {
  engine::Transform* container = RaceManager::instance->pathContainer.get();
  if (!container) return;
  path.clear();
  for (engine::Transform* node : container->gameObject().GetComponentsInChildren<engine::Transform>()) {
    if (node != container) path.emplace_back(node);
  }
  passednodes.assign(path.size(), false);
  // Gives a respawn a place to go before any node has been passed.
  if (!path.empty()) lastPassedNode = path.front();
}

// Collects speed traps in a SpeedTrap race and time checkpoints in a Checkpoints race. In other
// race types the list ends up empty, so entering a checkpoint credits nothing.
void Statistics::FindCheckpoints() {
  const RaceManager& race = *RaceManager::instance;
  engine::Transform* container = race.checkpointContainer.get();
  if (!container) return;
  checkpoints.clear();
  for (Checkpoint* candidate : container->gameObject().GetComponentsInChildren<Checkpoint>()) {
    const bool counts = (race._raceType == RaceManager::RaceType::SpeedTrap &&
                         candidate->checkpointType == CheckpointType::Speedtrap) ||
                        (race._raceType == RaceManager::RaceType::Checkpoints &&
                         candidate->checkpointType == CheckpointType::TimeCheckpoint);
    if (counts) checkpoints.emplace_back(candidate->transform());
  }
  passedcheckpoints.assign(checkpoints.size(), false);
}

void Statistics::Initialize() {
  const RaceManager& race = *RaceManager::instance;
  // The lap number is the lap being driven, not the laps completed, so NewLap finishes the race
  // when it exceeds totalLaps.
  lap = 1;
  switch (race._raceType) {
    case RaceManager::RaceType::Checkpoints:
      lapTimeCounter = race.initialCheckpointTime;
      break;
    case RaceManager::RaceType::Elimination:
      lapTimeCounter = race.eliminationTime;
      break;
    case RaceManager::RaceType::Drift:
      lapTimeCounter = race.timeLimit ? race.driftTimeLimit : 0.0f;
      break;
    default:
      lapTimeCounter = 0.0f;
      break;
  }
  infiniteLaps = race._raceType == RaceManager::RaceType::TimeTrial;
}

// ---------------------------------------------------------------- every frame

void Statistics::OnUpdate() {
  GetPath();
  CalculateRaceTimes();
  CheckForWrongway();
  CheckForRespawn();
}

void Statistics::GetPath() {
  // Without a route (the race controller reports it) or a look-ahead point there is nothing to
  // register; the clocks and checks still run.
  engine::Transform* lookAhead = target.get();
  if (path.empty() || !lookAhead) return;
  if (currentNodeNumber < 0 || currentNodeNumber >= static_cast<int>(path.size())) currentNodeNumber = 0;

  // Keeps the index from before the increment. On a route of 10 nodes, reaching node 4 makes 5 the
  // next one and node 3 the last passed; reaching node 0 makes node 9 the last passed.
  const int n = currentNodeNumber;
  engine::Transform* node = path[n].get();
  if (node && lookAhead->InverseTransformPoint(node->position()).magnitude() <= registerDistance) {
    passednodes[n] = true;
    ++currentNodeNumber;
    // The look-ahead point runs ahead of the vehicle: the node the vehicle has passed is the one
    // before.
    lastPassedNode = path[n == 0 ? path.size() - 1 : n - 1];
  }
  // The last flag can stand for the whole route because nodes are registered one at a time, in
  // order.
  passedAllNodes = passednodes.back();
  if (currentNodeNumber >= static_cast<int>(path.size())) currentNodeNumber = 0;
}

// On a count-down clock, reaching zero knocks the racer out in a Checkpoints race and finishes it
// in a Drift race; in other types the clock runs on below zero. Either result sets a flag that
// closes the block from the next frame. The texts are refreshed even when the clocks stand still.
void Statistics::CalculateRaceTimes() {
  const RaceManager& race = *RaceManager::instance;
  const float deltaTime = world().time().deltaTime();
  if (race.raceStarted && !knockedOut && !finishedRace) {
    if (race.timerType == RaceManager::TimerType::CountUp) {
      lapTimeCounter += deltaTime;
    } else {
      lapTimeCounter -= deltaTime;
      if (lapTimeCounter <= 0.0f) {
        if (race._raceType == RaceManager::RaceType::Checkpoints) {
          knockedOut = true;
          RaceManager::instance->KnockoutRacer(*this);
        } else if (race._raceType == RaceManager::RaceType::Drift && !knockedOut && !finishedRace) {
          FinishRace();
        }
      }
    }
    totalTimeCounter += deltaTime;
  }
  currentLapTime = RaceManager::FormatTime(lapTimeCounter);
  totalRaceTime = RaceManager::FormatTime(totalTimeCounter);
}

void Statistics::CheckForWrongway() {
  // Reads the timer as the previous frame left it, so the flag rises one frame after a full second
  // of wrong-way driving.
  goingWrongway = wrongwayTimer >= 1.0f;
  engine::Transform* lookAhead = target.get();
  if (!lookAhead) return;
  // The difference is not wrapped: headings of 350 and 10 give 340 rather than 20. That still lies
  // outside the band below, so driving across north is not taken for the wrong way.
  const float difference = std::fabs(lookAhead->eulerAngles().y - transform().eulerAngles().y);
  float speed = 0.0f;
  if (const engine::RigidBody* body = GetComponent<engine::RigidBody>()) speed = body->velocity().magnitude();
  // The band is deliberately lopsided around 180 degrees.
  if (difference >= 120.0f && difference <= 230.0f && speed >= 5.0f) {
    wrongwayTimer += world().time().deltaTime();
  } else {
    wrongwayTimer = 0.0f;
  }
}

// Puts the racer back after five unbroken seconds on its side or roof, or going the wrong way
// where the race enforces that. As goingWrongway itself needs a second, a wrong-way driver is sent
// back after about six.
void Statistics::CheckForRespawn() {
  if (finishedRace && knockedOut) return;
  const float roll = transform().localEulerAngles().z;
  // Local angles run from 0 to 360, so a lean to the other side reads high: 270 is 90 degrees over
  // and counts as flipped, while 285 is 75 degrees and does not.
  const bool flipped = roll > 80.0f && roll < 280.0f;
  const bool sentBack = RaceManager::instance->forceWrongwayRespawn && goingWrongway;
  if (!flipped && !sentBack) {
    reviveTimer = 0.0f;
    return;
  }
  reviveTimer += world().time().deltaTime();
  if (reviveTimer >= 5.0f) {
    // Reset before the attempt, so a respawn that is refused or has no node is tried again after
    // another five seconds, not every frame.
    reviveTimer = 0.0f;
    if (engine::Transform* node = lastPassedNode.get()) {
      RaceManager::instance->RespawnRacer(transform(), *node, 3.0f);
    } else {
      engine::Log::Error("{}: no route node to respawn on", Describe());
    }
  }
}

// ---------------------------------------------------------------- triggers, laps, checkpoints

void Statistics::OnTriggerEnter(engine::Collider& other) {
  // A crossing before the last node is registered, such as driving over the line at the start,
  // closes no lap. The lap comes before the checkpoint test, so a checkpoint on the finish line
  // itself is credited to the new lap.
  if (IsFinishLine(other.gameObject()) && passedAllNodes) NewLap();
  if (other.GetComponent<Checkpoint>()) HandleCheckpointEntry(other.transform());
}

void Statistics::HandleCheckpointEntry(engine::Transform& checkpointTransform) {
  for (std::size_t k = 0; k < checkpoints.size() && k < passedcheckpoints.size(); ++k) {
    // Each checkpoint counts once per lap: its flag blocks further entries until NewLap clears the
    // flags.
    if (checkpoints[k].get() != &checkpointTransform || passedcheckpoints[k]) continue;
    passedcheckpoints[k] = true;
    const Checkpoint* marker = checkpointTransform.GetComponent<Checkpoint>();
    RegisterCheckpoint(marker->checkpointType, marker->timeToAdd);
  }
}

// The lap time is saved and compared before the clock is reset further down; the other order would
// record zero. With totalLaps at 3, the second crossing makes lap 3 and shows "Final Lap!", and
// the third makes lap 4 and finishes the race.
void Statistics::NewLap() {
  if (finishedRace || knockedOut) return;
  RaceManager& race = *RaceManager::instance;

  prevLapTime = currentLapTime;
  prevLapCounter = lapTimeCounter;
  CheckForBestTime();

  passednodes.assign(passednodes.size(), false);
  passedcheckpoints.assign(passedcheckpoints.size(), false);
  passedAllNodes = false;
  ++lap;

  if (!infiniteLaps) {
    if (lap == race.totalLaps && race.showRaceInfoMessages && IsPlayer()) ShowMessage("Final Lap!", 2.0f);
    if (lap > race.totalLaps && !knockedOut && !finishedRace) FinishRace();
  }

  // A count-down clock keeps running across laps.
  if (race.timerType != RaceManager::TimerType::CountDown) lapTimeCounter = 0.0f;

  // The second-to-last racer closing a lap decides each knockout.
  if (race._raceType == RaceManager::RaceType::LapKnockout &&
      rank == RankManager::instance->currentRacers - 1) {
    // With 5 live racers this runs when the one ranked 4 closes a lap, and removes whoever is in
    // the fifth row at that moment.
    if (Statistics* last = race.GetLastPlace()) race.KnockoutRacer(*last);
  }
}

void Statistics::CheckForBestTime() {
  // Zero means that no lap has been recorded yet, so the first lap becomes the best without a
  // comparison.
  if (bestLapCounter == 0.0f) {
    bestLapCounter = lapTimeCounter;
    bestLapTime = RaceManager::FormatTime(bestLapCounter);
    GhostVehicleLogic(true, false);
  } else if (lapTimeCounter < bestLapCounter) {
    bestLapCounter = lapTimeCounter;
    bestLapTime = RaceManager::FormatTime(bestLapCounter);
    GhostVehicleLogic(false, true);
  } else if (lapTimeCounter > bestLapCounter) {
    GhostVehicleLogic(false, false);
  }

  // Opponents keep a best lap for the session, but only the player's time is written to the store.
  if (!IsPlayer()) return;
  const RaceManager& race = *RaceManager::instance;
  engine::PrefStore& store = world().System<engine::Prefs>().store();
  const std::string& sceneName = world().activeScene().name();
  // The keys carry the scene name, so each track has its own record: the number for comparing, the
  // text alongside it.
  const std::string floatKey = "BestTimeFloat" + sceneName;
  const std::string textKey = "BestTime" + sceneName;
  // A first lap of 62.5 is stored here, and the test below then finds 62.5 > 62.5 false, so the
  // message is not shown twice.
  if (!store.HasKey(floatKey)) {
    store.SetString(textKey, RaceManager::FormatTime(lapTimeCounter));
    store.SetFloat(floatKey, std::fabs(lapTimeCounter));
    if (race.showRaceInfoMessages) ShowMessage("New best time!", 2.0f);
  }
  if (store.GetFloat(floatKey) > lapTimeCounter) {
    store.SetString(textKey, RaceManager::FormatTime(lapTimeCounter));
    store.SetFloat(floatKey, lapTimeCounter);
    if (race.showRaceInfoMessages) ShowMessage("New best time!", 2.0f);
  }
}

// Called with (true, false) for the first lap, (false, true) for a faster one and (false, false)
// for a slower one. A lap equal to the best does not call it. Racers without a GhostVehicle leave
// at once.
void Statistics::GhostVehicleLogic(bool firstLap, bool beatLastLap) {
  RaceManager& race = *RaceManager::instance;
  GhostVehicle* ghost = GetComponent<GhostVehicle>();
  if (!race.enableGhostVehicle || !ghost) return;
  // The ghost always replays the best lap so far: a slower lap puts the kept best lap back first.
  if (firstLap || beatLastLap) {
    ghost->CacheValues();
    ghost->KeepBestLap(bestLapCounter);
  } else {
    ghost->UseCachedValues();
  }
  // A best lap kept from an earlier run stays the one to beat while it is faster.
  ghost->PreferSavedLap(bestLapCounter);
  race.CreateGhostVehicle(gameObject());
  ghost->ClearValues();
}

void Statistics::RegisterCheckpoint(CheckpointType type, float timeAdd) {
  if (finishedRace || knockedOut) return;
  const RaceManager& race = *RaceManager::instance;
  if (type == CheckpointType::TimeCheckpoint) {
    ++checkpoint;
    // On a count-down clock this buys time: 12.5 seconds left plus 10 gives 22.5.
    lapTimeCounter += timeAdd;
    if (IsPlayer()) {
      if (SoundManager* sound = SoundManager::instance.get()) sound->PlayDefaultSound(kCheckpointSound);
      if (race.showRaceInfoMessages) ShowMessage("+ " + RaceManager::FormatTime(timeAdd), 1.0f);
    }
  } else if (type == CheckpointType::Speedtrap && race._raceType == RaceManager::RaceType::SpeedTrap) {
    const float speed = VehicleSpeed();
    // The record is a sum over all traps, not the top speed: passing at 120 and then 95 gives 215,
    // and RankManager orders a SpeedTrap race by that total.
    speedRecord += speed;
    if (IsPlayer()) {
      if (SoundManager* sound = SoundManager::instance.get()) sound->PlayDefaultSound(kSpeedTrapSound);
      if (race.showRaceInfoMessages)
        ShowMessage(fmt::format("+ {}{}", speed, world().System<engine::VehicleSettings>().unitName()), 1.0f);
    }
  }
}

// The checks run in turn and a later one overrides an earlier one, so the engine's CarController
// wins if several are present. A racer with none of the three reads 0.
float Statistics::VehicleSpeed() const {
  float speed = 0.0f;
  if (const Car_Controller* car = GetComponent<Car_Controller>()) speed = car->currentSpeed;
  if (const Motorbike_Controller* bike = GetComponent<Motorbike_Controller>()) speed = bike->currentSpeed;
  if (const engine::CarController* package = GetComponent<engine::CarController>()) {
    speed = engine::Mathf::Round(package->speed);
  }
  return speed;
}

// ---------------------------------------------------------------- finishing and control

void Statistics::FinishRace() {
  if (finishedRace) return;
  finishedRace = true;
  RaceManager& race = *RaceManager::instance;
  if (IsPlayer()) race.EndRace(rank);
  if (race.continueAfterFinish) {
    AIMode();
  } else {
    race.DisableRacerInput(gameObject());
  }
}

// Reuses a driver the racer already has and adds one otherwise, so repeated calls do not stack
// drivers.
void Statistics::AIMode() {
  if (engine::CarController* package = GetComponent<engine::CarController>())
    package->externalController = true;
  if (OpponentControl* driver = GetComponent<OpponentControl>()) {
    driver->set_enabled(true);
  } else {
    gameObject().AddComponent<OpponentControl>();
  }
}

// The driver is switched off but kept, which lets a later AIMode switch the same one on again.
void Statistics::PlayerMode() {
  if (engine::CarController* package = GetComponent<engine::CarController>())
    package->externalController = false;
  if (OpponentControl* driver = GetComponent<OpponentControl>()) driver->set_enabled(false);
}

bool Statistics::IsPlayer() const {
  return gameObject().CompareTag("Player");
}

void Statistics::ShowMessage(const std::string& text, float seconds) const {
  // The HUD is optional: a race without one still counts its laps.
  if (RaceUI* ui = RaceUI::instance.get()) ui->ShowRaceInfo(text, seconds, engine::Color::white());
}

}  // namespace Kestrel

BUSGAME_REFLECT_RECORD(Kestrel::RacerDetails) {
  using Kestrel::RacerDetails;
  type.Field("racerName", &RacerDetails::racerName).Field("vehicleName", &RacerDetails::vehicleName);
}

// The names are separate strings, so renaming a member does not rename its entry. The raw counters
// behind the formatted times are not registered.
BUSGAME_REFLECT(Kestrel::Statistics) {
  using Kestrel::Statistics;
  type.Base<engine::Behaviour>()
      .Field("racerDetails", &Statistics::racerDetails)
      .Field("rank", &Statistics::rank)
      .Field("lap", &Statistics::lap)
      .Field("checkpoint", &Statistics::checkpoint)
      .Field("currentLapTime", &Statistics::currentLapTime)
      .Field("prevLapTime", &Statistics::prevLapTime)
      .Field("totalRaceTime", &Statistics::totalRaceTime)
      .Field("bestLapTime", &Statistics::bestLapTime)
      .Field("lastPassedNode", &Statistics::lastPassedNode)
      .Field("target", &Statistics::target)
      .Field("currentNodeNumber", &Statistics::currentNodeNumber)
      .Field("path", &Statistics::path)
      .Field("passednodes", &Statistics::passednodes)
      .Field("checkpoints", &Statistics::checkpoints)
      .Field("passedcheckpoints", &Statistics::passedcheckpoints)
      .Field("finishedRace", &Statistics::finishedRace)
      .Field("knockedOut", &Statistics::knockedOut)
      .Field("goingWrongway", &Statistics::goingWrongway)
      .Field("passedAllNodes", &Statistics::passedAllNodes)
      .Field("infiniteLaps", &Statistics::infiniteLaps)
      .Field("speedRecord", &Statistics::speedRecord)
      .Operation("NewLap", &Statistics::NewLap)
      .Operation("FinishRace", &Statistics::FinishRace)
      .Operation("AIMode", &Statistics::AIMode)
      .Operation("PlayerMode", &Statistics::PlayerMode)
      .Operation("CheckForBestTime", &Statistics::CheckForBestTime);
}
