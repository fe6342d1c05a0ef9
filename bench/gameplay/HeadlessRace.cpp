#include "HeadlessRace.h"

#include "app/CommandLine.h"
#include "bus/GameManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

namespace bench {

namespace {

// Steps frames until the condition holds; false when it did not within the frame budget.
template <class Condition>
bool StepUntil(busgame::Application& app, Condition condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    if (!app.StepFrame()) return false;
  }
  return condition();
}

}  // namespace

HeadlessRace::HeadlessRace(int opponents) {
  busgame::AppOptions options;
  options.headless = true;
  options.prefsPath = ":memory:";
  options.scene = "Gameplay";
  options.seed = 1;
  app_ = std::make_unique<busgame::Application>(options);
  if (!app_->Start()) {
    error_ = "the Gameplay scene did not start";
    return;
  }
  engine::World& world = app_->world();
  // The race reads its number of racers from the preferences as the scene loads: set it, then
  // load the scene again as a race started from the menu would.
  world.System<engine::Prefs>().store().SetInt("Opponents", opponents);
  if (!app_->LoadScene("Gameplay", error_)) return;
  // The objective panel holds game time until its start button.
  StepUntil(
      *app_, [&] { return world.time().timeScale() == 0; }, 300);
  auto* game = world.FindObjectOfType<GameManager>();
  auto* player = world.FindWithTag("Player");
  auto* playerStats = player ? player->GetComponent<Kestrel::Statistics>() : nullptr;
  if (!game || !playerStats) {
    error_ = "the scene has no GameManager or no player bus";
    return;
  }
  game->StartRace();
  playerStats->AIMode();
  auto* race = world.FindObjectOfType<Kestrel::RaceManager>();
  if (!race || !StepUntil(
                   *app_, [&] { return race->raceStarted; }, 60 * 15))
    error_ = "the race did not start";
}

int HeadlessRace::racers() const {
  return static_cast<int>(app_->world().FindObjectsOfType<Kestrel::Statistics>().size());
}

bool HeadlessRace::Run(int frames) {
  for (int i = 0; i < frames; ++i)
    if (!app_->StepFrame()) return false;
  return true;
}

}  // namespace bench
