/*
 * Holds the player's choices as a few indices and counts, which the stepper buttons change and
 * Refresh redraws from. Prepare has to run before a choice is used: it loads the currency, lists
 * the vehicles on offer and then restores the stored choices against that list. Purchases, colours
 * and rims go to the pref store at the click, while the track, vehicle and race setup are stored
 * only by OnRaceBtnClick, just before it loads the track's scene.
 */
#include "menu/ArcadeMenu.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/TextFormat.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/FindByType.h"
#include "engine/reflect/Reflect.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "menu/OwnedVehicleSource.h"
#include "race/PlayerData.h"
#include "race/RaceManager.h"
#include "vehicles/VehicleLivery.h"

namespace Kestrel {

namespace {

// Steps an index round a list of count entries. In C++ the remainder of a negative number is
// negative, hence the added count: from 0, step -1 of 7 gives -1, then 6. An empty list gives 0
// instead of dividing by zero, so callers must still check for emptiness before indexing.
int Wrap(int value, int step, int count) {
  if (count <= 0) return 0;
  return ((value + step) % count + count) % count;
}

// An unset label is skipped, so a read-out can be left out of the scene.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->text = value;
}

void Show(const engine::Ref<engine::SceneObject>& object, bool show) {
  if (engine::SceneObject* o = object.get()) o->SetActive(show);
}

// Faded far enough to read as off beside the live arrows, still there so the row keeps its shape.
void Enable(const std::vector<engine::Ref<engine::CanvasGroup>>& arrows, bool enable) {
  for (const auto& arrow : arrows)
    if (engine::CanvasGroup* group = arrow.get()) {
      group->interactable = enable;
      group->alpha = enable ? 1.0f : 0.3f;
    }
}

// A name as the player reads it: the shown name, or the plain name where none is given.
std::string Shown(const std::string& displayName, const std::string& name) {
  return displayName.empty() ? name : displayName;
}

// The race type as the player reads it.
std::string RaceTypeLabel(const std::string& name) {
  static const std::vector<std::pair<std::string, std::string>> labels = {
      {"Circuit", "CIRCUIT"},         {"LapKnockout", "LAP KNOCKOUT"}, {"TimeTrial", "TIME TRIAL"},
      {"SpeedTrap", "SPEED TRAP"},    {"Checkpoints", "CHECKPOINTS"},  {"Elimination", "ELIMINATION"},
      {"Drift", "DRIFT"}};
  for (const auto& [key, label] : labels)
    if (key == name) return label;
  // A name missing from the table is shown as it is.
  return name;
}

// Tests for the spelling that Difficulties uses; any name but the first two reads as HARD.
std::string DifficultyLabel(const std::string& name) {
  return name == "Meduim" ? "MEDIUM" : name == "Easy" ? "EASY" : "HARD";
}

}  // namespace

// The race loader's names, in the order of RaceManager::RaceType (a row's index is the type).
const std::vector<std::string>& ArcadeMenu::RaceTypes() {
  // RefreshRaceSetup casts raceType_ straight to RaceManager::RaceType, so reordering these names
  // would apply one type's rules under another's label.
  static const std::vector<std::string> types = {"Circuit",     "LapKnockout", "TimeTrial", "SpeedTrap",
                                                 "Checkpoints", "Elimination", "Drift"};
  return types;
}

// The race loader's own spelling of the middle difficulty.
const std::vector<std::string>& ArcadeMenu::Difficulties() {
  // OnRaceBtnClick stores this spelling and DifficultyLabel tests for it; changed here alone, the
  // middle level would read as HARD.
  static const std::vector<std::string> names = {"Easy", "Meduim", "Hard"};
  return names;
}

// The key holds no vehicle name, so one purchase covers the rim on every car: rim 2 gives
// "ArcadeRimUnlocked2".
std::string ArcadeMenu::RimUnlockKey(int rim) {
  return "ArcadeRimUnlocked" + std::to_string(rim);
}

engine::PrefStore& ArcadeMenu::Store() {
  return world().System<engine::Prefs>().store();
}

void ArcadeMenu::OnStart() {
  Prepare();
}

// Safe to call repeatedly, as only the first call does the work. The vehicle list must come before
// RestoreChoices, because vehicle_ is a position in that list, and Refresh comes last to draw the
// result.
void ArcadeMenu::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  PlayerData::LoadCurrency(Store());
  BuildVehicleList();
  RestoreChoices();
  Refresh();
}

void ArcadeMenu::OnUpdate() {
  if (engine::SceneObject* table = turntable.get())
    table->transform().Rotate(engine::Vector3{0, turnSpeed * world().time().deltaTime(), 0});
  // Escape or a pad's B leaves, as BACK does and as the game's own menus answer them.
  if (world().System<engine::Input>().BackDown()) OnBackBtnClick();
}

void ArcadeMenu::BuildVehicleList() {
  // Stays empty when no active component supplies owned vehicles, and then the fromGame entries
  // are left out.
  std::vector<std::string> owned;
  if (OwnedVehicleSource* game = engine::FindActive<OwnedVehicleSource>(world()))
    world().Guard(dynamic_cast<engine::Component*>(game), "OwnedVehicles", [&] { owned = game->OwnedVehicles(); });
  available_.clear();
  for (std::size_t k = 0; k < vehicles.size(); ++k) {
    const ArcadeVehicle& v = vehicles[k];
    // Kit vehicles are listed whether bought or not, so that they can be looked at and bought. If
    // vehicles[1] is an unowned game vehicle among three, available_ is {0, 2} and vehicle_ 1
    // means vehicles[2].
    if (!v.fromGame || std::find(owned.begin(), owned.end(), v.vehicleName) != owned.end()) available_.push_back(k);
  }
  // With an empty list SelectedVehicle returns null, and the buy, race, colour and rim clicks do
  // nothing.
  if (available_.empty()) engine::Log::Error("{}: 'vehicles' has no vehicle to race", Describe());
}

// The last race's choices come back: the arcade's own track and vehicle keys, and the race setup.
void ArcadeMenu::RestoreChoices() {
  engine::PrefStore& store = Store();
  // Tracks and vehicles are stored by name, so a choice survives a reordered list. A name that is
  // not found leaves the default index, 0.
  const std::string track = store.GetString("ArcadeTrack");
  for (std::size_t k = 0; k < tracks.size(); ++k)
    if (tracks[k].trackName == track) track_ = static_cast<int>(k);
  const std::string vehicle = store.GetString("ArcadeVehicle");
  // Searches the offered vehicles only: a game vehicle the player no longer owns is not found, and
  // the first one offered is selected.
  for (std::size_t k = 0; k < available_.size(); ++k)
    if (vehicles[available_[k]].vehicleName == vehicle) vehicle_ = static_cast<int>(k);
  const auto& types = RaceTypes();
  const auto type = std::find(types.begin(), types.end(), store.GetString("RaceType"));
  // A missing or unknown name keeps the default, here the first race type and below the middle
  // difficulty.
  if (type != types.end()) raceType_ = static_cast<int>(type - types.begin());
  const auto& levels = Difficulties();
  const auto level = std::find(levels.begin(), levels.end(), store.GetString("AiDifficulty"));
  if (level != levels.end()) difficulty_ = static_cast<int>(level - levels.begin());
  // HasKey keeps the defaults of 3 laps and 5 opponents when nothing is stored. The clamp fits an
  // older value to the present limits: 15 laps with maxLaps 10 becomes 10. It needs maxLaps of at
  // least 1 and maxOpponents of at least 0.
  if (store.HasKey("Laps")) laps_ = std::clamp(store.GetInt("Laps"), 1, maxLaps);
  if (store.HasKey("Opponents")) opponents_ = std::clamp(store.GetInt("Opponents"), 0, maxOpponents);
}

// The pointer leads into vehicles, so it holds only while that vector is not changed. Null means
// there is no vehicle to pick.
const ArcadeVehicle* ArcadeMenu::SelectedVehicle() const {
  if (vehicle_ < 0 || vehicle_ >= static_cast<int>(available_.size())) return nullptr;
  return &vehicles[available_[static_cast<std::size_t>(vehicle_)]];
}

// Game vehicles and those priced 0 or less count as owned without a stored unlock; only the others
// are looked up.
bool ArcadeMenu::Owns(const ArcadeVehicle& vehicle) const {
  return vehicle.fromGame || vehicle.price <= 0 ||
         PlayerData::IsUnlocked(world().System<engine::Prefs>().store(), vehicle.vehicleName);
}

void ArcadeMenu::Refresh() {
  engine::PrefStore& store = Store();
  if (tracks.empty()) {
    SetText(trackText, "-");
  } else {
    // track_ needs no range check here, because Wrap and RestoreChoices keep it inside the list.
    const ArcadeTrack& track = tracks[static_cast<std::size_t>(track_)];
    SetText(trackText, Shown(track.displayName, track.trackName));
  }
  SetText(raceTypeText, RaceTypeLabel(RaceTypes()[static_cast<std::size_t>(raceType_)]));
  RefreshRaceSetup();
  SetText(difficultyText, DifficultyLabel(Difficulties()[static_cast<std::size_t>(difficulty_)]));
  SetText(currencyText, engine::FormatN0(PlayerData::currency));
  const ArcadeVehicle* selected = SelectedVehicle();
  // Goes through all the vehicles, also those not on offer, so that no other model is left
  // standing on the turntable. Comparing addresses works because selected points into this same
  // vector. It comes before the early return so that without a selection the models are hidden
  // too.
  for (const ArcadeVehicle& v : vehicles) Show(v.displayObj, &v == selected);
  if (!selected) return;
  const bool owned = Owns(*selected);
  SetText(vehicleText, Shown(selected->displayName, selected->vehicleName));
  SetText(priceText, owned ? (selected->fromGame ? "OWNED IN THE GAME" : "OWNED")
                           : "PRICE " + engine::FormatN0(selected->price));
  // The two buttons are opposites: an unowned vehicle can be bought but not raced.
  Show(buyButton, !owned);
  Show(raceButton, owned);
  if (VehicleLivery* livery = selected->livery.get()) {
    // Puts the stored colour and rims on the model, which is how a colour or rim click becomes
    // visible: the handler stores the number and calls Refresh.
    livery->ApplyStored(store);
    const int color = VehicleLivery::Stored(store, VehicleLivery::BodyColorKey(selected->vehicleName),
                                            livery->bodyColors.size());
    const int rim = VehicleLivery::Stored(store, VehicleLivery::RimKey(selected->vehicleName),
                                          livery->rimColors.size());
    // The click handlers take numbers from 1, so the third of eight colours reads "COLOUR 3/8".
    SetText(colorText, "COLOUR " + std::to_string(color) + "/" + std::to_string(livery->bodyColors.size()));
    SetText(rimText, "RIMS " + std::to_string(rim) + "/" + std::to_string(livery->rimColors.size()));
  } else {
    // Clears the numbers left by the vehicle shown before.
    SetText(colorText, "");
    SetText(rimText, "");
  }
}

// A row the race type does not heed says what the race does instead, and its arrows grey out;
// the choice itself is kept for the next race type that heeds it.
void ArcadeMenu::RefreshRaceSetup() {
  using Type = RaceManager::RaceType;
  const auto type = static_cast<Type>(raceType_);
  // Where laps are not heeded, a time trial reads "NO LIMIT" and any other type shows the opponent
  // count, but at least 1: 5 opponents give 5, none gives 1.
  const bool laps = RaceManager::HeedsLaps(type), opponents = RaceManager::HeedsOpponents(type);
  // A knockout's field is never smaller than two, so it has at least one lap.
  SetText(lapsText, laps ? std::to_string(laps_) : type == Type::TimeTrial ? "NO LIMIT" : std::to_string(std::max(opponents_, 1)));
  SetText(opponentsText, opponents ? std::to_string(opponents_) : "NONE");
  Enable(lapsArrows, laps);
  Enable(opponentsArrows, opponents);
}

// The message stays up until the next call; an empty string clears it.
void ArcadeMenu::Say(const std::string& message) {
  SetText(messageText, message);
  engine::Log::Info("Arcade: {}", message);
}

void ArcadeMenu::OnTrackBtnClick(int step) {
  Prepare();
  track_ = Wrap(track_, step, static_cast<int>(tracks.size()));
  Refresh();
}

void ArcadeMenu::OnVehicleBtnClick(int step) {
  Prepare();
  vehicle_ = Wrap(vehicle_, step, static_cast<int>(available_.size()));
  // A message about the last vehicle, such as a refused purchase, must not stand beside the next
  // one.
  Say("");
  Refresh();
}

void ArcadeMenu::OnRaceTypeBtnClick(int step) {
  Prepare();
  raceType_ = Wrap(raceType_, step, static_cast<int>(RaceTypes().size()));
  Refresh();
}

void ArcadeMenu::OnLapsBtnClick(int step) {
  Prepare();
  // Laps count from 1 but Wrap counts from 0, hence the shift down and up: from 1 lap, step -1
  // with maxLaps 10 goes 0, 9, 10.
  laps_ = Wrap(laps_ - 1, step, maxLaps) + 1;
  Refresh();
}

void ArcadeMenu::OnOpponentsBtnClick(int step) {
  Prepare();
  // No opponents is a valid choice, so there are maxOpponents + 1 values: with a limit of 7, a
  // step up from 7 gives 0.
  opponents_ = Wrap(opponents_, step, maxOpponents + 1);
  Refresh();
}

void ArcadeMenu::OnDifficultyBtnClick(int step) {
  Prepare();
  difficulty_ = Wrap(difficulty_, step, static_cast<int>(Difficulties().size()));
  Refresh();
}

void ArcadeMenu::OnColorBtnClick(int color) {
  Prepare();
  const ArcadeVehicle* selected = SelectedVehicle();
  VehicleLivery* livery = selected ? selected->livery.get() : nullptr;
  // Numbers run from 1 to the palette's size; a click outside that range, or on a vehicle without
  // a livery, is ignored.
  if (!livery || color < 1 || color > static_cast<int>(livery->bodyColors.size())) return;
  // The colour is kept under the vehicle's own key and costs nothing.
  Store().SetInt(VehicleLivery::BodyColorKey(selected->vehicleName), color);
  Refresh();
}

// Fits a rim to the selected vehicle, charging for it first if it has a price and is not yet
// unlocked. The unlock is shared by all cars, but the fitted rim is stored for each vehicle.
void ArcadeMenu::OnRimBtnClick(int rim) {
  Prepare();
  const ArcadeVehicle* selected = SelectedVehicle();
  VehicleLivery* livery = selected ? selected->livery.get() : nullptr;
  if (!livery || rim < 1 || rim > static_cast<int>(livery->rimColors.size())) return;
  engine::PrefStore& store = Store();
  // Rims past the end of the price list are free: with three prices, rim 3 costs rimPrices[2] and
  // rim 4 costs 0.
  const int price = rim <= static_cast<int>(rimPrices.size()) ? rimPrices[static_cast<std::size_t>(rim - 1)] : 0;
  if (price > 0 && !PlayerData::IsUnlocked(store, RimUnlockKey(rim))) {
    if (PlayerData::currency < price) {
      Say("Not enough currency for these rims!");
      // Leaves before the rim is stored, so the old rims stay on.
      return;
    }
    PlayerData::DeductCurrency(store, price);
    PlayerData::Unlock(store, RimUnlockKey(rim));
    Say("Rims bought for " + engine::FormatN0(price));
  }
  store.SetInt(VehicleLivery::RimKey(selected->vehicleName), rim);
  Refresh();
}

void ArcadeMenu::OnBuyBtnClick() {
  Prepare();
  const ArcadeVehicle* selected = SelectedVehicle();
  // Also stops a second click from paying again for a vehicle already unlocked.
  if (!selected || Owns(*selected)) return;
  // Currency equal to the price is enough.
  if (PlayerData::currency < selected->price) {
    Say("Not enough currency!");
    return;
  }
  engine::PrefStore& store = Store();
  PlayerData::DeductCurrency(store, selected->price);
  PlayerData::Unlock(store, selected->vehicleName);
  Say(Shown(selected->displayName, selected->vehicleName) + " bought");
  Refresh();
}

void ArcadeMenu::OnRaceBtnClick() {
  Prepare();
  const ArcadeVehicle* selected = SelectedVehicle();
  if (!selected || tracks.empty()) return;
  // Refresh hides the race button for an unowned vehicle; the check here also covers a call that
  // does not come from that button.
  if (!Owns(*selected)) {
    Say("Buy this vehicle first!");
    return;
  }
  const ArcadeTrack& track = tracks[static_cast<std::size_t>(track_)];
  engine::PrefStore& store = Store();
  // RestoreChoices reads these two keys when the menu next opens, along with the race setup keys
  // below.
  store.SetString("ArcadeTrack", track.trackName);
  store.SetString("ArcadeVehicle", selected->vehicleName);
  // The race setup the race's preference loader reads.
  store.SetString("PlayerVehicle", selected->vehicleName);
  store.SetString("RaceType", RaceTypes()[static_cast<std::size_t>(raceType_)]);
  // Laps and opponents are stored even if the race type does not heed them, so the player's choice
  // is kept.
  store.SetInt("Laps", laps_);
  store.SetInt("Opponents", opponents_);
  store.SetString("AiDifficulty", Difficulties()[static_cast<std::size_t>(difficulty_)]);
  engine::Log::Info("Arcade race: {} on {}", RaceTypes()[static_cast<std::size_t>(raceType_)], track.sceneName);
  // Comes last, so the preferences are already written when the track's scene loads.
  world().System<engine::SceneManager>().LoadScene(track.sceneName);
}

// Needs no Prepare, as it uses no choice; steps made since the last race are not stored.
void ArcadeMenu::OnBackBtnClick() {
  world().System<engine::SceneManager>().LoadScene(backScene);
}

// Collects the names whose data ClearData is to clear: the kit's vehicles and the tracks. Game
// vehicles are left out because their ownership comes from the game. Refresh then redraws the
// currency and the buttons.
void ArcadeMenu::OnResetBtnClick() {
  Prepare();
  std::vector<std::string> names;
  for (const ArcadeVehicle& v : vehicles)
    if (!v.fromGame) names.push_back(v.vehicleName);
  for (const ArcadeTrack& t : tracks) names.push_back(t.trackName);
  PlayerData::ClearData(Store(), names);
  Refresh();
}

}  // namespace Kestrel

BUSGAME_REFLECT_RECORD(Kestrel::ArcadeTrack) {
  type.Field("trackName", &Kestrel::ArcadeTrack::trackName)
      .Field("displayName", &Kestrel::ArcadeTrack::displayName)
      .Field("sceneName", &Kestrel::ArcadeTrack::sceneName);
}

BUSGAME_REFLECT_RECORD(Kestrel::ArcadeVehicle) {
  using Kestrel::ArcadeVehicle;
  type.Field("vehicleName", &ArcadeVehicle::vehicleName)
      .Field("displayName", &ArcadeVehicle::displayName)
      .Field("price", &ArcadeVehicle::price)
      .Field("fromGame", &ArcadeVehicle::fromGame)
      .Field("displayObj", &ArcadeVehicle::displayObj)
      .Field("livery", &ArcadeVehicle::livery);
}

// Registers the scene's settings and the button handlers. The current choices, such as track_ and
// laps_, are not among the fields; RestoreChoices fills them from the pref store.
BUSGAME_REFLECT(Kestrel::ArcadeMenu) {
  using Kestrel::ArcadeMenu;
  type.Base<engine::Behaviour>()
      .Field("tracks", &ArcadeMenu::tracks)
      .Field("vehicles", &ArcadeMenu::vehicles)
      .Field("rimPrices", &ArcadeMenu::rimPrices)
      .Field("backScene", &ArcadeMenu::backScene)
      .Field("maxLaps", &ArcadeMenu::maxLaps)
      .Field("maxOpponents", &ArcadeMenu::maxOpponents)
      .Field("turntable", &ArcadeMenu::turntable)
      .Field("turnSpeed", &ArcadeMenu::turnSpeed)
      .Field("trackText", &ArcadeMenu::trackText)
      .Field("vehicleText", &ArcadeMenu::vehicleText)
      .Field("raceTypeText", &ArcadeMenu::raceTypeText)
      .Field("lapsText", &ArcadeMenu::lapsText)
      .Field("opponentsText", &ArcadeMenu::opponentsText)
      .Field("difficultyText", &ArcadeMenu::difficultyText)
      .Field("currencyText", &ArcadeMenu::currencyText)
      .Field("priceText", &ArcadeMenu::priceText)
      .Field("colorText", &ArcadeMenu::colorText)
      .Field("rimText", &ArcadeMenu::rimText)
      .Field("messageText", &ArcadeMenu::messageText)
      .Field("buyButton", &ArcadeMenu::buyButton)
      .Field("raceButton", &ArcadeMenu::raceButton)
      .Field("lapsArrows", &ArcadeMenu::lapsArrows)
      .Field("opponentsArrows", &ArcadeMenu::opponentsArrows)
      .Operation("OnTrackBtnClick", &ArcadeMenu::OnTrackBtnClick)
      .Operation("OnVehicleBtnClick", &ArcadeMenu::OnVehicleBtnClick)
      .Operation("OnRaceTypeBtnClick", &ArcadeMenu::OnRaceTypeBtnClick)
      .Operation("OnLapsBtnClick", &ArcadeMenu::OnLapsBtnClick)
      .Operation("OnOpponentsBtnClick", &ArcadeMenu::OnOpponentsBtnClick)
      .Operation("OnDifficultyBtnClick", &ArcadeMenu::OnDifficultyBtnClick)
      .Operation("OnColorBtnClick", &ArcadeMenu::OnColorBtnClick)
      .Operation("OnRimBtnClick", &ArcadeMenu::OnRimBtnClick)
      .Operation("OnBuyBtnClick", &ArcadeMenu::OnBuyBtnClick)
      .Operation("OnRaceBtnClick", &ArcadeMenu::OnRaceBtnClick)
      .Operation("OnBackBtnClick", &ArcadeMenu::OnBackBtnClick)
      .Operation("OnResetBtnClick", &ArcadeMenu::OnResetBtnClick);
}
