// Configuration, the starting grid and the ghost; the race flow is in RaceManagerFlow.cpp.
#include "race/RaceManager.h"

#include <fmt/compile.h>
#include <fmt/format.h>
#include <cmath>

#include "audio/SoundManager.h"
#include "camera/CameraManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderable.h"
#include "engine/scenes/Instantiate.h"
#include "hud/RaceUI.h"
#include "hud/RacerName.h"
#include "hud/RacerPointer.h"
#include "race/DataLoader.h"
#include "race/DriftPointController.h"
#include "race/RankManager.h"
#include "race/Statistics.h"
#include "race/TimeTrialConfig.h"
#include "race/WaypointCircuit.h"
#include "replay/GhostVehicle.h"

namespace Kestrel {

// Set in OnCreate, so it is empty before then, and a second RaceManager created later takes the
// place of the first.
engine::Ref<RaceManager> RaceManager::instance;

namespace {

// Upper limits that SpawnRacers applies to totalLaps and totalRacers; the number of spawn points
// can lower the racer count further.
constexpr int kMaxLaps = 1000;
constexpr int kMaxRacers = 100;

// Walks depth first and lists a parent before its children: A with a child A1, followed by B,
// gives A, A1, B. This order is the route order in ConfigureNodes and the grid order in
// SpawnRacers, so rearranging the hierarchy changes both. An inactive child is left out with its
// whole branch, the parent passed in is not listed, and out is appended to, not cleared.
void CollectActiveDescendants(const engine::SceneObject& parent,
                              std::vector<engine::Ref<engine::Transform>>& out) {
  for (const auto& child : parent.children()) {
    if (!child->activeInHierarchy()) continue;
    out.emplace_back(&child->transform());
    CollectActiveDescendants(*child, out);
  }
}

}  // namespace

// The instance is set before the preferences load, so code the DataLoader runs can already reach
// this controller. Loading here rather than in OnStart means the loaded race type and counts are
// in place when AdjustToRaceType reads them.
void RaceManager::OnCreate() {
  instance = this;
  if (!loadRacePreferences) return;
  if (auto* loader = world().FindObjectOfType<DataLoader>()) {
    loader->LoadRacePreferences();
  } else {
    engine::Log::Warning("Add a DataLoader component to your scene to load race preferences!");
  }
}

// The order matters: AdjustToRaceType settles the racer and lap counts that SpawnRacers then
// limits, and the nodes are turned before a vehicle is placed. Both early returns skip
// SpawnRacers, which is also where the countdown starts, so a scene without a usable route spawns
// no racers and begins no countdown.
void RaceManager::OnStart() {
  AdjustToRaceType();
  if (!pathContainer) {
    engine::Log::Error(
        "{}: the field \"pathContainer\" names no route; the race cannot start",
        Describe());
    return;
  }
  ConfigureNodes();
  std::vector<engine::Ref<engine::Transform>> nodes;
  CollectActiveDescendants(pathContainer->gameObject(), nodes);
  if (nodes.empty()) {
    // Racers would have no route to follow: keep everyone on the grid instead of crashing them.
    engine::Log::Error("The route under '{}' has no nodes; the race stays on the starting grid",
                       pathContainer->gameObject().Path());
    return;
  }
  SpawnRacers();
}

// Overwrites configured values that do not fit the chosen race type, and leaves the others as they
// were set. Running it again gives the same counts, except that an elimination race gets its
// counter refilled.
void RaceManager::AdjustToRaceType() {
  switch (_raceType) {
    case RaceType::Circuit:
      timerType = TimerType::CountUp;
      break;
    case RaceType::LapKnockout:
      // With at least two racers the lap count below is at least 1; four racers give 3 laps.
      totalRacers = std::max(totalRacers, 2);
      timerType = TimerType::CountUp;
      totalLaps = totalRacers - 1;
      break;
    case RaceType::TimeTrial:
      // The player drives alone, so the grid presentation is turned off, and SpawnRacers then goes
      // straight to the countdown.
      enableReplay = false;
      totalRacers = 1;
      showStartingGrid = false;
      timerType = TimerType::CountUp;
      if (auto* sound = SoundManager::instance.get();
          sound && sound->musicStart == SoundManager::MusicStart::BeforeCountdown)
        sound->musicStart = SoundManager::MusicStart::AfterCountdown;
      break;
    // A speed trap race keeps the configured timerType, unlike the other types.
    case RaceType::SpeedTrap:
      break;
    case RaceType::Checkpoints:
      timerType = TimerType::CountDown;
      break;
    case RaceType::Elimination:
      totalRacers = std::max(totalRacers, 2);
      timerType = TimerType::CountDown;
      // The counter starts full, at the configured eliminationTime, whatever value it held before.
      eliminationCounter = eliminationTime;
      break;
    case RaceType::Drift:
      showStartingGrid = false;
      totalRacers = 1;
      // A drift race counts down only when timeLimit is set; otherwise its clock runs upwards.
      timerType = timeLimit ? TimerType::CountDown : TimerType::CountUp;
      break;
  }
}

// Has to agree with AdjustToRaceType, which forces totalRacers to 1 for these two types: an
// opponent count chosen for them would be overwritten.
bool RaceManager::HeedsOpponents(RaceType type) {
  return type != RaceType::TimeTrial && type != RaceType::Drift;
}

// For a lap knockout AdjustToRaceType computes totalLaps from totalRacers, so a lap count picked
// in a menu would be lost. A type added later needs a decision here and in HeedsOpponents, since
// both answer true by default.
bool RaceManager::HeedsLaps(RaceType type) {
  return type != RaceType::TimeTrial && type != RaceType::LapKnockout;
}

// Turns each node towards the one after it, so a node's rotation gives the direction of travel.
// Needs pathContainer to be set, which OnStart checks before calling; other callers have to see to
// it themselves.
void RaceManager::ConfigureNodes() {
  std::vector<engine::Ref<engine::Transform>> nodes;
  CollectActiveDescendants(pathContainer->gameObject(), nodes);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // The remainder closes the loop: with 3 nodes, node 2 looks at node (2 + 1) % 3 = 0. A single
    // node would be its own successor, hence the size test below.
    engine::Transform& next = *nodes[(i + 1) % nodes.size()];
    if (nodes.size() > 1) nodes[i]->LookAt(next);
  }
  auto* circuit = pathContainer->gameObject().GetComponent<WaypointCircuit>();
  // The last entry of distances becomes the race distance. Without a circuit on the container, or
  // with an empty list, the configured raceDistance stays.
  if (circuit && !circuit->distances.empty()) raceDistance = circuit->distances.back();
}

// Limits val to the range 1..otherVal: with an upper limit of 3, 5 becomes 3, 0 becomes 1 and 2
// stays. The limit has to be at least 1, because it is returned as it is whenever val exceeds it.
int RaceManager::SetValue(int val, int otherVal) {
  return val > otherVal ? otherVal : std::max(val, 1);
}

// Fills the grid in steps that build on each other: collect the slots, limit the counts to them,
// place the racers, then count, name and equip them. A missing player vehicle or an empty grid
// ends it before anything is spawned. Needs spawnpointContainer to be set.
void RaceManager::SpawnRacers() {
  if (!playerCar) {
    engine::Log::Error("Please add a player vehicle!");
    return;
  }
  // The collector appends, so without this a second call would list every slot twice.
  spawnpoints.clear();
  CollectActiveDescendants(spawnpointContainer->gameObject(), spawnpoints);
  if (spawnpoints.empty()) {
    engine::Log::Error("The starting grid under '{}' has no spawn points; no racers spawned",
                       spawnpointContainer->gameObject().Path());
    return;
  }

  // Limits are applied from the outside in, each using the result before it. With 8 racers
  // requested on 6 spawn points and a start rank of 7, totalRacers becomes 6 and then the rank
  // becomes 6. The empty-grid return above guarantees an upper limit of at least 1.
  totalLaps = SetValue(totalLaps, kMaxLaps);
  if (totalRacers > kMaxRacers) {
    engine::Log::Warning("{} racers requested; the race takes at most {}", totalRacers, kMaxRacers);
    totalRacers = kMaxRacers;
  }
  totalRacers = SetValue(totalRacers, static_cast<int>(spawnpoints.size()));
  playerStartRank = SetValue(playerStartRank, totalRacers);
  if (_playerSpawnPosition == PlayerSpawnPosition::Randomized)
    playerStartRank = world().random().Range(1, totalRacers);  // the last slot is never drawn

  // Too few templates to give each opponent its own, such as 2 for the 3 opponents of a four-racer
  // race. Allowing duplicates together with random picks stops SpawnOpponent from removing
  // entries, so the list cannot run out halfway down the grid.
  if (static_cast<int>(opponentCars.size()) < totalRacers - 1) {
    allowDuplicateRacers = true;
    _aiSpawnType = AISpawnType::Randomized;
  }

  const int slots = std::min(totalRacers, static_cast<int>(spawnpoints.size()));
  // Ranks count from 1 and the vector from 0, so rank 1 is spawnpoints[0]. The loop below
  // recognises the player's slot by comparing addresses.
  engine::Transform* playerSlot =
      playerStartRank >= 1 && playerStartRank <= slots ? spawnpoints[playerStartRank - 1].get() : nullptr;
  for (int i = 1; i <= slots; ++i) {
    engine::Transform& slot = *spawnpoints[i - 1];
    // With no opponent templates the other slots stay empty, which also keeps SpawnOpponent from
    // indexing an empty list.
    if (&slot != playerSlot && !opponentCars.empty())
      SpawnOpponent(slot);
    else if (&slot == playerSlot)
      SpawnPlayer(slot);
  }

  // Has to follow the loop, so that the whole grid is counted, and precede the standings refresh.
  // A RankManager is required in the scene, unlike the HUD and the cameras.
  RankManager::instance->RefreshRacerCount();
  // The HUD and the cameras are optional: a track without them (a test track, a headless
  // check) still races.
  if (RaceUI* ui = RaceUI::instance.get()) ui->RefreshInRaceStandings();
  SetRacerPreferences();

  // When the starting grid is shown, the countdown is not started from here; this branch just
  // switches the camera.
  if (showStartingGrid) {
    if (CameraManager* cameras = CameraManager::instance.get()) cameras->ActivateStartingGridCamera();
  } else {
    StartRoutine(Countdown(countdownDelay));
  }
}

// Needs a non-empty opponentCars. In Order mode the index stays 0 and the used entry is removed,
// so templates A, B and C fill three slots in that order. In Randomized mode the drawn entry is
// removed only when duplicates are not allowed. An empty entry is removed by the same rule, so it
// costs one slot and does not block the next.
void RaceManager::SpawnOpponent(engine::Transform& slot) {
  std::size_t index = 0;
  // The upper bound has to be exclusive, as an index equal to the list size would lie past its
  // end.
  if (_aiSpawnType == AISpawnType::Randomized)
    index = static_cast<std::size_t>(world().random().Range(0, static_cast<int>(opponentCars.size())));
  TemplateHandle source = opponentCars[index];
  if (source) {
    engine::Instantiate(world(), source, slot.position(), slot.rotation());
  } else {
    engine::Log::Error("{}: opponentCars[{}] is empty; its grid slot stays empty", Describe(), index);
  }
  if (_aiSpawnType == AISpawnType::Order || !allowDuplicateRacers)
    opponentCars.erase(opponentCars.begin() + static_cast<std::ptrdiff_t>(index));
}

// Clones the player's vehicle and adds the components its race type needs, so one template can
// serve every race type. If the clone fails, the race carries on without a player vehicle.
void RaceManager::SpawnPlayer(engine::Transform& slot) {
  const bool timeTrial = _raceType == RaceType::TimeTrial;
  // A time trial without its start point still runs: from the grid slot, with the fault named.
  if (timeTrial && !timeTrialStartPoint)
    engine::Log::Error("{}: timeTrialStartPoint is not set; the time trial starts on the grid", Describe());
  engine::Transform& start = timeTrial && timeTrialStartPoint ? *timeTrialStartPoint : slot;
  engine::SceneObject* made = engine::Instantiate(world(), playerCar, start.position(), start.rotation());
  if (!made) return;
  engine::SceneObject& player = *made;
  if (timeTrial) {
    player.AddComponent<TimeTrialConfig>();
    // CreateGhostVehicle clones the racer and looks for this component on the clone, so it has to
    // be on the player before a ghost is made.
    if (enableGhostVehicle) player.AddComponent<GhostVehicle>();
  }
  // Added only if the template does not bring its own, which avoids two controllers on one
  // vehicle.
  if (_raceType == RaceType::Drift && !player.GetComponent<DriftPointController>())
    player.AddComponent<DriftPointController>();
}

// Works on every Statistics in the world, not just on what SpawnRacers created, so vehicles placed
// in the scene by hand are named and equipped too. The "Player" tag separates the two kinds of
// racer: anything without it is treated as an AI racer.
void RaceManager::SetRacerPreferences() {
  std::vector<Statistics*> racers = world().FindObjectsOfType<Statistics>();
  // Names drawn below are removed from the list, so a call that finds it used up loads the file
  // again.
  if (opponentNamesList.empty()) LoadRacerNames();
  for (Statistics* racer : racers) {
    engine::SceneObject& object = racer->gameObject();
    // Strips the clone suffix before names are shown or logged: "KitCar(Clone)" becomes "KitCar".
    object.set_name(ReplaceString(object.name(), "(Clone)"));
    if (object.CompareTag("Player")) {
      if (assignPlayerName) racer->racerDetails.racerName = playerName;
      if (showRacerPointers && playerPointer) {
        engine::SceneObject* pointer = engine::Instantiate(world(), playerPointer, engine::Vector3::zero(),
                                                           engine::Quaternion::identity());
        if (auto* p = pointer ? pointer->GetComponent<RacerPointer>() : nullptr)
          p->target = &object.transform();
      }
      // The player is done here: the name label, the opponent pointer and the difficulty below are
      // for AI racers.
      continue;
    }
    if (assignAiRacerNames) {
      if (!opponentNamesList.empty()) {
        const int pick = world().random().Range(0, static_cast<int>(opponentNamesList.size()));
        racer->racerDetails.racerName = opponentNamesList[static_cast<std::size_t>(pick)];
        // Removing the drawn name keeps two racers from sharing one, unless the list itself holds
        // it twice.
        opponentNamesList.erase(opponentNamesList.begin() + pick);
      } else {
        // The names ran out: fall back to the grid slot the racer started on.
        std::size_t slot = 0;
        // Starting from infinity lets the first usable spawn point win, and each nearer one then
        // replaces it. If spawnpoints[2] is nearest, the racer becomes "Racer 3"; if no spawn
        // point is usable, slot stays 0 and the name is "Racer 1".
        float best = INFINITY;
        for (std::size_t s = 0; s < spawnpoints.size(); ++s) {
          if (!spawnpoints[s]) continue;
          const float d =
              engine::Vector3::Distance(spawnpoints[s]->position(), object.transform().position());
          if (d < best) best = d, slot = s;
        }
        racer->racerDetails.racerName = fmt::format("Racer {}", slot + 1);
      }
    }
    if (showRacerNames && racerName) {
      engine::SceneObject* label =
          engine::Instantiate(world(), racerName, engine::Vector3::zero(), engine::Quaternion::identity());
      if (auto* name = label ? label->GetComponent<RacerName>() : nullptr) {
        // The target is assigned before Initialize runs, so the label already knows its racer by
        // then.
        name->target = &object.transform();
        name->Initialize();
      }
    }
    if (showRacerPointers && opponentPointer) {
      engine::SceneObject* pointer = engine::Instantiate(world(), opponentPointer, engine::Vector3::zero(),
                                                         engine::Quaternion::identity());
      if (auto* p = pointer ? pointer->GetComponent<RacerPointer>() : nullptr)
        p->target = &object.transform();
    }
    // A missing OpponentControl is logged and the loop goes on, so one incomplete vehicle does not
    // keep the remaining racers from being set up.
    if (auto* ai = object.GetComponent<OpponentControl>())
      ai->SetDifficulty(aiDifficulty);
    else
      engine::Log::Error("AI racer {} has no OpponentControl", racer->Describe());
  }
}

// Adds the lines of the names file to opponentNamesList. When the file is absent the list is left
// as it was, and SetRacerPreferences falls back to numbered names.
void RaceManager::LoadRacerNames() {
  // Looked up first, so that a track without a names file gets the one hint below rather than
  // an asset error as well.
  const bool present =
      world().System<engine::AssetDatabase>().FindFile("resources/RacerNames", {".txt"}).has_value();
  std::shared_ptr<engine::TextAsset> text =
      present ? engine::Resources::Load<engine::TextAsset>(world(), "RacerNames") : nullptr;
  if (!text) {
    engine::Log::Warning(
        "Names not found! Please add a .txt file named 'RacerNames' with a list of names to /Resources "
        "folder. ({} looked for resources/RacerNames.txt)",
        Describe());
    return;
  }
  opponentNames = text;
  nameReader = std::make_shared<std::istringstream>(opponentNames->text);
  std::string line;
  std::size_t lineNumber = 0;
  while (std::getline(*nameReader, line)) {
    ++lineNumber;
    // Splitting at the newline leaves a carriage return on files with Windows line endings, and it
    // would end up in the racer's name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (opponentNamesList.size() < lineNumber) opponentNamesList.push_back(line);
  }
}

// Removes every occurrence, taking up the search again at the point of the last removal. An empty
// toRemove is returned early because it would be found at the same position forever.
std::string RaceManager::ReplaceString(std::string stringValue, const std::string& toRemove) {
  if (toRemove.empty()) return stringValue;
  for (std::size_t at = stringValue.find(toRemove); at != std::string::npos;
       at = stringValue.find(toRemove, at))
    stringValue.erase(at, toRemove.size());
  return stringValue;
}

// Turns a clone of the racer into its ghost. The previous ghost is destroyed first, so this
// controller keeps one at a time. The clone carries over the racer's components and tag, so
// layers, materials and input are all changed before playback starts.
void RaceManager::CreateGhostVehicle(engine::SceneObject& racer) {
  if (activeGhostCar) world().Destroy(*activeGhostCar);
  engine::SceneObject* ghost =
      engine::Instantiate(world(), racer, engine::Vector3::zero(), engine::Quaternion::identity());
  if (!ghost) return;
  ghost->set_name("Ghost");
  // Without the racer's tag, the ghost is not taken for the player by tag checks such as the one
  // in SetRacerPreferences.
  ghost->set_tag("Untagged");
  activeGhostCar = ghost;
  ChangeLayer(ghost->transform(), "IgnoreCollision");
  // A rigid body collides by its root's layer (its colliders are one compound shape), so the
  // root goes with its parts, or the ghost would still push the racer it was cloned from.
  if (const int layer = world().layers().NameToLayer("IgnoreCollision"); layer >= 0) ghost->set_layer(layer);
  ChangeMaterial(ghost->transform());
  DisableRacerInput(*ghost);
  // The component comes from the clone, so a racer without one gives a ghost that exists but is
  // not started, and an error in the log.
  ghost->GetComponent<GhostVehicle>()
      ? ghost->GetComponent<GhostVehicle>()->StartGhost()
      : engine::Log::Error("The ghost of {} has no GhostVehicle", racer.Path());
}

// Moves the parts below racer to the named layer but leaves racer's own object alone, which is why
// CreateGhostVehicle sets the root's layer itself. An undefined layer name changes nothing.
void RaceManager::ChangeLayer(engine::Transform& racer, const std::string& LayerName) {
  const int layer = world().layers().NameToLayer(LayerName);
  if (layer < 0) {
    engine::Log::Error("Layer '{}' is not defined; {} keeps its layers", LayerName,
                       racer.gameObject().Path());
    return;
  }
  // Only the parts on the two layers the race switches racers between move: a part on a layer of
  // its own (the minimap marker, which only the minimap camera draws) keeps it, or the main
  // camera would draw it over the track.
  const int movable[] = {world().layers().NameToLayer("Default"), world().layers().NameToLayer("IgnoreCollision")};
  struct Walk {
    static void Apply(engine::SceneObject& parent, int layer, const int (&movable)[2]) {
      for (const auto& child : parent.children()) {
        // The walk goes on below a part that keeps its layer, so movable parts nested under it are
        // still switched.
        if (child->layer() == movable[0] || child->layer() == movable[1]) child->set_layer(layer);
        Apply(*child, layer, movable);
      }
    }
  };
  Walk::Apply(racer.gameObject(), layer, movable);
}

// Gives every renderer under racer a ghost look, either by putting the shared ghostMaterial in
// each slot or by altering copies of the present materials.
void RaceManager::ChangeMaterial(engine::Transform& racer) {
  const std::string shader = ghostShader.empty() ? std::string("Transparent/Diffuse") : ghostShader;
  std::vector<engine::Renderable*> renderers =
      racer.gameObject().GetComponentsInChildren<engine::Renderable>();
  for (engine::Renderable* renderer : renderers) {
    if (useGhostMaterial) {
      for (auto& material : renderer->materials) material = ghostMaterial;
      continue;
    }
    for (auto& material : renderer->materials) {
      // Each ghost gets its own material instances so the racer it was cloned from keeps its looks.
      auto own =
          material ? std::make_shared<engine::Material>(*material) : std::make_shared<engine::Material>();
      own->shader = shader;
      // Only the alpha changes; red, green and blue stay as copied, so the ghost keeps its racer's
      // colours.
      own->color.a = ghostAlpha;
      material = own;
    }
  }
}

// Formats seconds as minutes, seconds and hundredths: 75.5 gives "01:15:50". There is no hours
// part, so 3725 gives "62:05:00", and minutes from 100 on simply take more digits.
std::string RaceManager::FormatTime(float time) {
  // No clock shows a time past a billion seconds; beyond that the whole-number conversions
  // below would overflow (NaN and infinities included).
  if (!(std::fabs(time) < 1e9f)) return "--:--:--";
  // The sign is written once and the positive time is formatted by a second call, so -0.5 gives
  // "-00:00:50".
  if (time < 0) return "-" + FormatTime(-time);
  const long long minutes = static_cast<long long>(std::floor(time / 60.0f));
  const long long seconds = static_cast<long long>(time) % 60;
  // Hundredths are cut, not rounded, so 59.996 gives "00:59:99" and the field cannot reach 100.
  const long long hundredths = static_cast<long long>(time * 100.0f) % 100;
  // Every racer's clocks are formatted every frame: the pattern is compiled in, not parsed each time.
  return fmt::format(FMT_COMPILE("{:02}:{:02}:{:02}"), minutes, seconds, hundredths);
}

}  // namespace Kestrel

#include "engine/reflect/Reflect.h"

// The strings are written out separately from the enumerators, so a race type added to the enum
// needs its own entry here, and renaming an enumerator leaves its string unchanged.
BUSGAME_REFLECT_ENUM(Kestrel::RaceManager::RaceType) {
  using T = Kestrel::RaceManager::RaceType;
  e.Value(T::Circuit, "Circuit")
      .Value(T::LapKnockout, "LapKnockout")
      .Value(T::TimeTrial, "TimeTrial")
      .Value(T::SpeedTrap, "SpeedTrap")
      .Value(T::Checkpoints, "Checkpoints")
      .Value(T::Elimination, "Elimination")
      .Value(T::Drift, "Drift");
}

BUSGAME_REFLECT_ENUM(Kestrel::RaceManager::RaceState) {
  using S = Kestrel::RaceManager::RaceState;
  e.Value(S::StartingGrid, "StartingGrid")
      .Value(S::Racing, "Racing")
      .Value(S::Paused, "Paused")
      .Value(S::Complete, "Complete")
      .Value(S::KnockedOut, "KnockedOut")
      .Value(S::Replay, "Replay");
}

BUSGAME_REFLECT_ENUM(Kestrel::RaceManager::PlayerSpawnPosition) {
  using P = Kestrel::RaceManager::PlayerSpawnPosition;
  e.Value(P::Randomized, "Randomized").Value(P::Selected, "Selected");
}

BUSGAME_REFLECT_ENUM(Kestrel::RaceManager::TimerType) {
  using T = Kestrel::RaceManager::TimerType;
  e.Value(T::CountUp, "CountUp").Value(T::CountDown, "CountDown");
}

// The registered value is a starting choice: SpawnRacers switches Order to Randomized when there
// are too few templates.
BUSGAME_REFLECT_ENUM(Kestrel::RaceManager::AISpawnType) {
  using A = Kestrel::RaceManager::AISpawnType;
  e.Value(A::Randomized, "Randomized").Value(A::Order, "Order");
}

// The two countdown values are private, so they are registered as properties through their
// getters. Operations that take a racer go through wrappers that accept a pointer and ignore null,
// while the methods they wrap take a reference. The field strings repeat the member names by hand
// and have to be kept in step with them.
BUSGAME_REFLECT(Kestrel::RaceManager) {
  using Kestrel::RaceManager;
  type.Base<engine::Behaviour>()
      .Field("aiDifficulty", &RaceManager::aiDifficulty)
      .Field("_raceType", &RaceManager::_raceType)
      .Field("_raceState", &RaceManager::_raceState)
      .Field("_playerSpawnPosition", &RaceManager::_playerSpawnPosition)
      .Field("_aiSpawnType", &RaceManager::_aiSpawnType)
      .Field("timerType", &RaceManager::timerType)
      .Field("totalLaps", &RaceManager::totalLaps)
      .Field("totalRacers", &RaceManager::totalRacers)
      .Field("playerStartRank", &RaceManager::playerStartRank)
      .Field("countdownFrom", &RaceManager::countdownFrom)
      .Field("raceDistance", &RaceManager::raceDistance)
      .Field("countdownDelay", &RaceManager::countdownDelay)
      .Field("initialCheckpointTime", &RaceManager::initialCheckpointTime)
      .Field("driftTimeLimit", &RaceManager::driftTimeLimit)
      .Field("eliminationTime", &RaceManager::eliminationTime)
      .Field("eliminationCounter", &RaceManager::eliminationCounter)
      .Field("ghostAlpha", &RaceManager::ghostAlpha)
      .Field("goldDriftPoints", &RaceManager::goldDriftPoints)
      .Field("silverDriftPoints", &RaceManager::silverDriftPoints)
      .Field("bronzeDriftPoints", &RaceManager::bronzeDriftPoints)
      .Field("pathContainer", &RaceManager::pathContainer)
      .Field("spawnpointContainer", &RaceManager::spawnpointContainer)
      .Field("checkpointContainer", &RaceManager::checkpointContainer)
      .Field("timeTrialStartPoint", &RaceManager::timeTrialStartPoint)
      .Field("playerCar", &RaceManager::playerCar)
      .Field("playerPointer", &RaceManager::playerPointer)
      .Field("opponentPointer", &RaceManager::opponentPointer)
      .Field("racerName", &RaceManager::racerName)
      .Field("activeGhostCar", &RaceManager::activeGhostCar)
      .Field("opponentCars", &RaceManager::opponentCars)
      .Field("spawnpoints", &RaceManager::spawnpoints)
      .Field("raceRewards", &RaceManager::raceRewards)
      .Field("opponentNamesList", &RaceManager::opponentNamesList)
      .Field("eliminationList", &RaceManager::eliminationList)
      .Field("playerName", &RaceManager::playerName)
      .Field("ghostShader", &RaceManager::ghostShader)
      .Field("ghostMaterial", &RaceManager::ghostMaterial)
      .Field("continueAfterFinish", &RaceManager::continueAfterFinish)
      .Field("showRacerNames", &RaceManager::showRacerNames)
      .Field("showRacerPointers", &RaceManager::showRacerPointers)
      .Field("showRaceInfoMessages", &RaceManager::showRaceInfoMessages)
      .Field("forceWrongwayRespawn", &RaceManager::forceWrongwayRespawn)
      .Field("raceStarted", &RaceManager::raceStarted)
      .Field("raceCompleted", &RaceManager::raceCompleted)
      .Field("loadRacePreferences", &RaceManager::loadRacePreferences)
      .Field("allowDuplicateRacers", &RaceManager::allowDuplicateRacers)
      .Field("assignAiRacerNames", &RaceManager::assignAiRacerNames)
      .Field("assignPlayerName", &RaceManager::assignPlayerName)
      .Field("enableGhostVehicle", &RaceManager::enableGhostVehicle)
      .Field("useGhostMaterial", &RaceManager::useGhostMaterial)
      .Field("enableReplay", &RaceManager::enableReplay)
      .Field("autoStartReplay", &RaceManager::autoStartReplay)
      .Field("showStartingGrid", &RaceManager::showStartingGrid)
      .Field("timeTrialAutoDrive", &RaceManager::timeTrialAutoDrive)
      .Field("timeLimit", &RaceManager::timeLimit)
      .Property("currentCountdownTime", &RaceManager::countdownNumber)
      .Property("startCountdown", &RaceManager::countdownRunning)
      .Operation("ConfigureNodes", &RaceManager::ConfigureNodes)
      .Operation("SpawnRacers", &RaceManager::SpawnRacers)
      .Operation("SetRacerPreferences", &RaceManager::SetRacerPreferences)
      .Operation("LoadRacerNames", &RaceManager::LoadRacerNames)
      .Operation("CreateGhostVehicle", &RaceManager::CreateGhostVehicleOperation)
      .Operation("FormatTime", &RaceManager::FormatTimeOperation)
      .Operation("Countdown", &RaceManager::Countdown)
      .Operation("StartRace", &RaceManager::StartRace)
      .Operation("CalculateEliminationTime", &RaceManager::CalculateEliminationTime)
      .Operation("EndRace", &RaceManager::EndRace)
      .Operation("EndRaceRoutine", &RaceManager::EndRaceRoutine)
      .Operation("CalculateRaceRewards", &RaceManager::CalculateRaceRewards)
      .Operation("PauseRace", &RaceManager::PauseRace)
      .Operation("SwitchRaceState", &RaceManager::SwitchRaceState)
      .Operation("KnockoutRacer", &RaceManager::KnockoutRacerOperation)
      .Operation("AllOpponentsEliminated", &RaceManager::AllOpponentsEliminated)
      .Operation("GetLastPlace", &RaceManager::GetLastPlace)
      .Operation("DisableRacerInput", &RaceManager::DisableRacerInputOperation)
      .Operation("AutoStartReplay", &RaceManager::AutoStartReplay);
}
