// The race flow: countdown, start, pause, knockouts, respawn, the end of the race and rewards.
#include <algorithm>

#include <fmt/format.h>

#include "audio/SoundManager.h"
#include "camera/CameraManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/TextFormat.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/FindByType.h"
#include "engine/vehicle/CarController.h"
#include "hud/RaceUI.h"
#include "race/PlayerData.h"
#include "race/RaceManager.h"
#include "race/RaceOutcome.h"
#include "race/RankManager.h"
#include "race/Statistics.h"
#include "replay/ReplayManager.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/Motorbike_Controller.h"
#include "vehicles/PlayerControl.h"

namespace Kestrel {

namespace {

// Holds one knockout's wording: title and reason go to the player's fail panel, suffix to the
// message about any racer.
struct KnockoutWords {
  const char* title;
  const char* reason;
  const char* suffix;
};

// The default also serves a Checkpoints race, where a racer is knocked out when its clock runs
// down. Each suffix opens with a space because KnockoutRacer appends it straight to the name:
// "Racer 2" becomes "Racer 2 timed out."
KnockoutWords WordsFor(RaceManager::RaceType type) {
  switch (type) {
    case RaceManager::RaceType::Elimination:
      return {"ELIMINATED", "You were eliminated from the race.", " eliminated."};
    case RaceManager::RaceType::LapKnockout:
      return {"KNOCKED OUT", "You were knocked out of the race.", " knocked out."};
    default:
      return {"TIMED OUT", "You ran out of time.", " timed out."};
  }
}

// The HUD is optional (a headless test track has none); every call to it goes through here.
RaceUI* Hud() {
  return RaceUI::instance.get();
}

void StopRecording() {
  if (auto* replay = ReplayManager::instance.get()) replay->StopRecording();
}

}  // namespace

void RaceManager::OnUpdate() {
  if (_raceType == RaceType::Elimination) CalculateEliminationTime();
}

// With countdownFrom at 3 the counter starts at 4, and each expiry of countdownTimer lowers it by
// one and shows 3, 2, 1. The step to 0 shows nothing; the next frame finds 0 and calls StartRace.
// A time trial leaves before any of this, including the switch to Racing.
engine::Routine RaceManager::Countdown(float delay) {
  if (_raceType == RaceType::TimeTrial) co_return;
  SwitchRaceState(RaceState::Racing);
  if (CameraManager* cameras = CameraManager::instance.get()) cameras->ActivatePlayerCamera();
  if (auto* sound = SoundManager::instance.get();
      sound && sound->musicStart == SoundManager::MusicStart::BeforeCountdown)
    sound->StartMusic();

  co_await engine::WaitSeconds{delay};

  currentCountdownTime = countdownFrom + 1;
  startCountdown = true;
  while (startCountdown) {
    // Counting in scaled frame time is what lets a pause hold the numbers.
    countdownTimer -= world().time().deltaTime();
    if (currentCountdownTime <= 0) {
      startCountdown = false;
      if (RaceUI* ui = Hud()) ui->SetCountDownText("GO!");
      if (auto* sound = SoundManager::instance.get()) sound->PlayDefaultSound(sound->startRaceSound);
      StartRace();
      // Keeps "GO!" on screen for a second after the vehicles are released. startCountdown is
      // already false, so the loop ends after this pass.
      co_await engine::WaitSeconds{1};
      if (RaceUI* ui = Hud()) ui->SetCountDownText("");
    } else if (countdownTimer < 0.01f) {
      countdownTimer = 1;
      --currentCountdownTime;
      if (currentCountdownTime > 0) {
        if (RaceUI* ui = Hud()) ui->SetCountDownText(std::to_string(currentCountdownTime));
        if (auto* sound = SoundManager::instance.get()) sound->PlayDefaultSound(sound->countdownSound);
      }
    }
    co_await engine::NextFrame{};
  }
}

// Racers are found by their Statistics, and whichever vehicle controller each one carries is
// released. In an elimination race the same pass fills the list that AllOpponentsEliminated works
// down, so a second call would enter every racer twice.
void RaceManager::StartRace() {
  std::vector<Statistics*> racers = world().FindObjectsOfType<Statistics>();
  for (Statistics* racer : racers) {
    engine::SceneObject& object = racer->gameObject();
    if (auto* car = object.GetComponent<Car_Controller>()) car->controllable = true;
    if (auto* bike = object.GetComponent<Motorbike_Controller>()) bike->controllable = true;
    if (auto* bus = object.GetComponent<engine::CarController>()) bus->canControl = true;
    if (_raceType == RaceType::Elimination) eliminationList.emplace_back(racer);
  }
  if (enableReplay) {
    if (auto* replay = GetComponent<ReplayManager>()) replay->GetRacersAndStartRecording(racers);
  }
  if (auto* sound = SoundManager::instance.get();
      sound && sound->musicStart == SoundManager::MusicStart::AfterCountdown)
    sound->StartMusic();
  // Opens the elimination clock, RespawnRacer and the clocks in Statistics, which all hold still
  // until this is set.
  raceStarted = true;
}

void RaceManager::SwitchRaceState(RaceState state) {
  _raceState = state;
  if (RaceUI* ui = Hud()) ui->UpdateUIPanels();
}

// Works as a toggle: a call while paused resumes. It is refused on the starting grid, once the
// race is completed, and while the game holds the race.
void RaceManager::PauseRace() {
  if (raceCompleted || _raceState == RaceState::StartingGrid) return;
  if (const RaceOutcome* outcome = engine::FindActive<RaceOutcome>(world()); outcome && outcome->HoldsRace())
    return;
  if (_raceState == RaceState::Paused) {
    SwitchRaceState(RaceState::Racing);
    world().time().set_timeScale(1);
    if (auto* sound = SoundManager::instance.get()) sound->SetVolume();
  } else {
    SwitchRaceState(RaceState::Paused);
    // At time scale 0 the scaled deltaTime is 0 too, which stops the countdown, elimination and
    // lap clocks without a check in each.
    world().time().set_timeScale(0);
    engine::AudioListener::set_volume(world(), 0);
  }
}

// Each time eliminationTime runs out, the racer in last place goes. The counter restarts from the
// full value, so a frame's overshoot is dropped, not carried into the next round.
void RaceManager::CalculateEliminationTime() {
  if (!raceStarted || _raceState == RaceState::Complete) return;
  eliminationCounter -= world().time().deltaTime();
  if (eliminationCounter > 0) return;
  eliminationCounter = eliminationTime;
  // The last live racer is never knocked out here; the call below decides whether that racer has
  // won.
  if (RankManager::instance->currentRacers > 1) {
    if (Statistics* last = GetLastPlace()) KnockoutRacer(*last);
  }
  AllOpponentsEliminated();
}

// The rank table is sorted best first, so with 5 live racers the last place is row 4. Callers must
// accept null, which comes back for a count of 0, a count beyond the table, or a row whose racer
// is gone.
Statistics* RaceManager::GetLastPlace() {
  RankManager& ranks = *RankManager::instance;
  const int index = ranks.currentRacers - 1;
  if (index < 0 || index >= static_cast<int>(ranks.racerRanks.size())) {
    engine::Log::Error("No last place: the rank table holds {} live racers", ranks.currentRacers);
    return nullptr;
  }
  engine::SceneObject* racer = ranks.racerRanks[static_cast<std::size_t>(index)].racer.get();
  return racer ? racer->GetComponent<Statistics>() : nullptr;
}

void RaceManager::KnockoutRacer(Statistics& racer) {
  // Must be set before RefreshRacerCount below, which reads it to drop the racer's tracker and
  // lower the live count. Otherwise GetLastPlace would go on counting this racer.
  racer.knockedOut = true;
  const KnockoutWords words = WordsFor(_raceType);
  if (racer.gameObject().CompareTag("Player")) {
    SwitchRaceState(RaceState::KnockedOut);
    // The player's vehicle is driven on by the computer behind the fail panel.
    racer.AIMode();
    if (RaceUI* ui = Hud()) ui->SetFailRace(words.title, words.reason);
    StopRecording();
  }
  if (RaceUI* ui = Hud(); ui && showRaceInfoMessages)
    ui->ShowRaceInfo(racer.racerDetails.racerName + words.suffix, 2, engine::Color::white());
  ChangeLayer(racer.transform(), "IgnoreCollision");
  RankManager::instance->RefreshRacerCount();
}

// Drops knocked-out and destroyed racers, and finishes the race once the player alone is left.
// With an opponent already out and the player listed, i = 0 erases the opponent and the size test
// in the same pass calls FinishRace. Later calls do no harm, since FinishRace returns when already
// finished.
void RaceManager::AllOpponentsEliminated() {
  for (std::size_t i = 0; i < eliminationList.size(); ++i) {
    Statistics* entry = eliminationList[i].get();
    // The entry moving into a removed one's place waits for the next pass, as the rule says.
    if (!entry || entry->knockedOut)
      eliminationList.erase(eliminationList.begin() + static_cast<std::ptrdiff_t>(i));
    if (eliminationList.size() == 1 && eliminationList[0] &&
        eliminationList[0]->gameObject().CompareTag("Player"))
      eliminationList[0]->FinishRace();
  }
}

void RaceManager::EndRace(int rank) {
  StartRoutine(EndRaceRoutine());
  // Refuses the pause from now on, although the Complete state is set only after the wait in
  // EndRaceRoutine.
  raceCompleted = true;
  // A race the game calls failed (a bus level out of time) ends like a finish but earns nothing.
  const RaceOutcome* outcome = engine::FindActive<RaceOutcome>(world());
  // Without a RaceOutcome in the scene the race cannot have failed, so the reward is paid.
  if (!outcome || !outcome->PlayerRaceFailed()) CalculateRaceRewards(rank);
  StopRecording();
}

engine::Routine RaceManager::EndRaceRoutine() {
  if (RaceUI* ui = Hud()) {
    ui->DisableRacePanelChildren();
    ui->SetFinishedText("RACE COMPLETED");
  }
  co_await engine::WaitSeconds{3};
  if (autoStartReplay) AutoStartReplay();
  SwitchRaceState(RaceState::Complete);
}

// Positions count from 1 and rows from 0: position 1 reads row 0. With three rows, position 4
// returns early, paying nothing and leaving the reward text untouched.
void RaceManager::CalculateRaceRewards(int position) {
  if (position < 1 || position > static_cast<int>(raceRewards.size())) return;
  const RaceRewards& row = raceRewards[static_cast<std::size_t>(position - 1)];
  engine::PrefStore& store = world().System<engine::Prefs>().store();
  std::string currencyText, vehicleText, trackText;
  if (row.currency > 0) {
    PlayerData::AddCurrency(store, row.currency);
    currencyText = engine::FormatN0(row.currency);
    engine::Log::Info("Reward Currency : {}", row.currency);
  }
  // The key's presence marks the unlock as owned, whatever its value. Winning the same row again
  // therefore pays the currency again but shows no vehicle or track.
  if (!row.vehicleUnlock.empty() && !store.HasKey(row.vehicleUnlock)) {
    store.SetInt(row.vehicleUnlock, 1);
    vehicleText = row.vehicleUnlock;
    engine::Log::Info("Reward Vehicle : {}", row.vehicleUnlock);
  }
  if (!row.trackUnlock.empty() && !store.HasKey(row.trackUnlock)) {
    store.SetInt(row.trackUnlock, 1);
    trackText = row.trackUnlock;
    engine::Log::Info("Reward Track : {}", row.trackUnlock);
  }
  if (RaceUI* ui = Hud()) ui->SetRewardText(currencyText, vehicleText, trackText);
}

void RaceManager::RespawnRacer(engine::Transform& racer, engine::Transform& node, float ignoreCollisionTime) {
  if (!raceStarted) return;
  // A paused race holds every racer where it stands: Return, the keyboard's respawn, is also the
  // key that works a screen's buttons, and would move the car under the pause panel.
  if (_raceState == RaceState::Paused) return;
  // One respawn at a time per racer. The node a racer is put back on lies a little ahead of it,
  // so respawns repeated every frame (a held controller button) would carry it along the route.
  const float now = world().time().time();
  // Expired entries go first, so the test below sees only running respawns. With a 3 second hold,
  // a respawn at 10 blocks one at 12 and allows one at 13.
  std::erase_if(respawning_, [&](const Respawning& r) { return !r.racer || r.until <= now; });
  if (std::ranges::any_of(respawning_, [&](const Respawning& r) { return r.racer == &racer; })) return;
  respawning_.push_back({&racer, now + ignoreCollisionTime});
  StartRoutine(Respawn(&racer, &node, ignoreCollisionTime));
}

engine::Routine RaceManager::Respawn(engine::Ref<engine::Transform> racer,
                                     engine::Ref<engine::Transform> node, float ignoreCollisionTime) {
  // Speed and spin are cleared so that the racer drops from rest instead of carrying its old
  // motion to the new place.
  if (auto* body = racer->GetComponent<engine::RigidBody>()) {
    body->set_velocity(engine::Vector3::zero());
    body->set_angularVelocity(engine::Vector3::zero());
  }
  racer->SetPositionAndRotation(node->position() + engine::Vector3::up() * 5.0f, node->rotation());
  co_await engine::WaitSeconds{ignoreCollisionTime};
  // The racer may have been destroyed during the wait, so the reference is tested again before
  // use.
  if (racer) ChangeLayer(*racer, "Default");
}

void RaceManager::DisableRacerInput(engine::SceneObject& racer) {
  if (auto* player = racer.GetComponent<PlayerControl>()) player->set_enabled(false);
  if (auto* ai = racer.GetComponent<OpponentControl>()) ai->set_enabled(false);
  // Also stops the racer's clocks and laps in Statistics. When a replay starts, this reaches
  // racers that had not finished yet, without going through FinishRace.
  if (auto* stats = racer.GetComponent<Statistics>()) stats->finishedRace = true;
  if (auto* bus = racer.GetComponent<engine::CarController>()) bus->canControl = false;
}

void RaceManager::AutoStartReplay() {
  ReplayManager* replay = ReplayManager::instance.get();
  // With no recorded frames there is nothing to play, so cameras and racers are left as they are.
  if (!replay || replay->TotalFrames <= 0) return;
  if (RaceUI* ui = Hud()) StartRoutine(ui->ScreenFadeOut(0.5f));
  replay->replayState = ReplayManager::ReplayState::Playing;
  if (CameraManager* cameras = CameraManager::instance.get()) cameras->ActivateCinematicCamera();
  for (const auto& recorded : replay->racers)
    if (recorded.racer) DisableRacerInput(recorded.racer->gameObject());
}

}  // namespace Kestrel
