#pragma once
// The race kit's own front end: the player picks a track, a vehicle (the kit's cars, and the
// vehicles they own in the game that runs the kit), the race type, laps, opponents and the AI's
// difficulty; buys vehicles and rims with the kit currency; paints the car on a slowly turning
// turntable. Racing writes the race preferences the race's loader reads and loads the track.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class PrefStore;
class CanvasGroup;
class Text;
}  // namespace engine

namespace Kestrel {

class VehicleLivery;

// One track: its name (the key the last choice is stored under), its shown name and the scene
// that races it. Adding a track is one entry.
struct ArcadeTrack {
  std::string trackName;
  std::string displayName;
  std::string sceneName;
};

// One vehicle of the menu: the template's name under the player-vehicle folder, its shown name,
// its price in kit currency (0: owned from the start) and its model on the turntable. A vehicle
// of the game (fromGame) is listed only while the game says the player owns it, and costs nothing.
struct ArcadeVehicle {
  std::string vehicleName;
  std::string displayName;
  int price = 0;
  bool fromGame = false;
  engine::Ref<engine::SceneObject> displayObj;
  engine::Ref<VehicleLivery> livery;
};

class ArcadeMenu : public engine::Behaviour {
 public:
  std::vector<ArcadeTrack> tracks;
  std::vector<ArcadeVehicle> vehicles;
  std::vector<int> rimPrices;  // rim k costs element k-1, once, for every car; 0 is free
  std::string backScene = "MainMenu";
  int maxLaps = 10;
  int maxOpponents = 7;

  engine::Ref<engine::SceneObject> turntable;
  float turnSpeed = 12.0f;  // degrees a second: a slow turn, so every side of the car shows

  engine::Ref<engine::Text> trackText;
  engine::Ref<engine::Text> vehicleText;
  engine::Ref<engine::Text> raceTypeText;
  engine::Ref<engine::Text> lapsText;
  engine::Ref<engine::Text> opponentsText;
  engine::Ref<engine::Text> difficultyText;
  engine::Ref<engine::Text> currencyText;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Text> colorText;
  engine::Ref<engine::Text> rimText;
  engine::Ref<engine::Text> messageText;
  engine::Ref<engine::SceneObject> buyButton;
  engine::Ref<engine::SceneObject> raceButton;
  // The rows' arrows, greyed out for a race type that does not heed the row.
  std::vector<engine::Ref<engine::CanvasGroup>> lapsArrows;
  std::vector<engine::Ref<engine::CanvasGroup>> opponentsArrows;

  static const std::vector<std::string>& RaceTypes();
  static const std::vector<std::string>& Difficulties();
  // "ArcadeRimUnlocked" followed by the rim number: 1 = bought.
  static std::string RimUnlockKey(int rim);

  void OnStart() override;
  void OnUpdate() override;

  // Buttons; the steppers take -1 or +1 and wrap round their lists.
  void OnTrackBtnClick(int step);
  void OnVehicleBtnClick(int step);
  void OnRaceTypeBtnClick(int step);
  void OnLapsBtnClick(int step);
  void OnOpponentsBtnClick(int step);
  void OnDifficultyBtnClick(int step);
  void OnColorBtnClick(int color);
  void OnRimBtnClick(int rim);
  void OnBuyBtnClick();
  void OnRaceBtnClick();
  void OnBackBtnClick();
  // The kit's data reset: its currency, purchases and choices; the game's own keys stay.
  void OnResetBtnClick();

  // Read-outs for tests and tools.
  const ArcadeVehicle* SelectedVehicle() const;
  bool Owns(const ArcadeVehicle& vehicle) const;
  int vehicleIndex() const { return vehicle_; }
  std::size_t availableCount() const { return available_.size(); }

 private:
  engine::PrefStore& Store();
  // The lists and stored choices, built once: at the first frame, or at a click that comes first.
  void Prepare();
  void BuildVehicleList();
  void RestoreChoices();
  void Refresh();
  void RefreshRaceSetup();
  void Say(const std::string& message);

  bool prepared_ = false;
  std::vector<std::size_t> available_;  // indices into vehicles the player may pick
  int track_ = 0;
  int vehicle_ = 0;
  int raceType_ = 0;
  int laps_ = 3;
  int opponents_ = 5;
  int difficulty_ = 1;
};

}  // namespace Kestrel
