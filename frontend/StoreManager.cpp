/*
 * Runs the bus store: browsing the catalogue, buying with cash, choosing a colour, and leaving for
 * the main menu or level selection. The bus and colour on show are numbers counted from 1 and kept
 * in StoreStatics for the world, not in this component. OnCreate fills in missing preferences and
 * shows the stored bus; button handlers then change the shown numbers and refresh the view from
 * them. Browsing alone saves nothing: the bus is saved on select, a purchase on buy, and a colour
 * as soon as it is picked. One panel is shown at a time through ShowHidePanels.
 */
#include "frontend/StoreManager.h"

#include <algorithm>
#include <string>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/FrontEndSupport.h"
#include "frontend/PlayerPrefsManager.h"
#include "frontend/StoreStatics.h"
#include "frontend/UnlockStatus.h"

// Static, so other code can read the number with just a world and without finding the store
// component.
int StoreManager::currentBusNum(engine::World& world) {
  return StoreStatics::Of(world).currentBusNum;
}
int StoreManager::currentColorNum(engine::World& world) {
  return StoreStatics::Of(world).currentColorNum;
}
// Returns a reference, so an assignment such as busNum() = 2 writes straight into the shared state
// that currentBusNum reads.
int& StoreManager::busNum() {
  return StoreStatics::Of(world()).currentBusNum;
}
int& StoreManager::colorNum() {
  return StoreStatics::Of(world()).currentColorNum;
}

// Turns a bus number into its element: 1 is busList[0], and with 5 buses both 0 and 6 give null.
// The pointer refers into busList, so it must not be kept across a change to the list.
Bus* StoreManager::BusAt(int number) {
  if (number < 1 || number > static_cast<int>(busList.size())) return nullptr;
  return &busList[static_cast<std::size_t>(number - 1)];
}

void StoreManager::OnCreate() {
  LoadBusData();
  ShowHidePanels("Store");
}

void StoreManager::OnUpdate() {
  // The key follows the same path as the back button. The click is played here because
  // OnBackBtnClick does not play one itself.
  if (FrontEnd::BackKeyDown(world())) {
    FrontEnd::Click(world());
    OnBackBtnClick();
  }
  BusStats();
  // Scaling by the frame time keeps the turn rate independent of the frame rate: with cameraSpeed
  // 10, a frame of 0.02 s turns the rig by 0.2 about the y axis.
  if (engine::SceneObject* rig = cameraObj.get())
    rig->transform().Rotate(engine::Vector3{0.0f, world().time().deltaTime() * cameraSpeed, 0.0f});
}

// Writes defaults first, then reads them back to set up the view, so a first start and a later one
// run through the same code below.
void StoreManager::LoadBusData() {
  PlayerPrefsManager& prefs = FrontEnd::Prefs(world());
  if (!prefs.CheckCurrentBusKey()) prefs.SetCurrentBusNumber(1);
  const int count = static_cast<int>(busList.size());
  for (int n = 1; n <= count; ++n) {
    const Bus& bus = busList[static_cast<std::size_t>(n - 1)];
    // The first bus (and any free one) is owned from the start; the others are bought with cash.
    if (!prefs.CheckBusUnlockStatusKey(n))
      prefs.SetBusUnlockStatus(n, n == 1 || bus.bus_price == 0 ? UnlockStatus::kUnlocked : UnlockStatus::kLocked);
    // Colour 1 is the default for each bus, and a colour already chosen is left alone. All models
    // are hidden in this same pass, so that later just the bus on show is switched on.
    if (!prefs.CheckCurrentBusColorKey(n)) prefs.SetCurrentBusColorNumber(n, 1);
    if (engine::SceneObject* model = bus.busObj.get()) model->SetActive(false);
  }
  FrontEnd::Required(*this, cashText).text = std::to_string(prefs.GetCash());

  // Placed after the cash text so the balance still appears with an empty catalogue. Returning
  // here keeps the fallback to bus 1 below from dereferencing a null BusAt.
  if (count == 0) {
    engine::Log::Error("{}: 'busList' is empty; there is no bus to show",
                       Describe());
    return;
  }
  busNum() = prefs.GetCurrentBusNumber();
  // The fallback changes the shown number but not the stored preference, which stays as it was
  // until a bus is selected.
  if (!BusAt(busNum())) {
    engine::Log::Error(
        "{}: stored bus number {} is outside the catalogue of {} buses; showing bus 1",
        Describe(), busNum(), count);
    busNum() = 1;
  }
  Bus& bus = *BusAt(busNum());
  colorNum() = prefs.GetCurrentBusColorNumber(busNum());
  // The colour is checked against this bus's own list, since buses may have different numbers of
  // colours. A bus with no colours ends up with colour 1, which Paint then refuses as well.
  if (colorNum() < 1 || colorNum() > static_cast<int>(bus.colors.size())) {
    engine::Log::Error(
        "{}: stored colour {} of bus {} is outside its {} colours; using colour 1",
        Describe(), colorNum(), busNum(), bus.colors.size());
    colorNum() = 1;
  }

  // Whatever status is not kLocked counts as owned, so an unexpected text in the store shows the
  // select button and not the price.
  ShowOwnedLayout(prefs.GetBusUnlockStatus(busNum()) != UnlockStatus::kLocked);
  UpdateArrows();
  if (engine::SceneObject* model = bus.busObj.get()) model->SetActive(true);
  TintSwatches(bus);
  Paint(bus, colorNum(), "stored colour");
}

void StoreManager::TintSwatches(const Bus& bus) {
  // The shorter list sets the limit: with 6 swatches and 4 colours, the first 4 are tinted and the
  // other 2 keep their look.
  const std::size_t count = std::min(colorSwatches.size(), bus.swatchColors.size());
  for (std::size_t k = 0; k < count; ++k)
    if (engine::Image* swatch = colorSwatches[k].get()) swatch->color = bus.swatchColors[k];
}

// Select and customize appear together for an owned bus, buy and the price box for a locked one.
// The price text is refreshed just in the locked case, because the box is hidden otherwise. It
// reads busNum(), so that must be set before the call.
void StoreManager::ShowOwnedLayout(bool owned) {
  FrontEnd::SetActive(*this, selectBusBtn, owned);
  FrontEnd::SetActive(*this, buyBusBtn, !owned);
  FrontEnd::SetActive(*this, customizeBusBtn, owned);
  FrontEnd::SetActive(*this, busPriceBox, !owned);
  if (!owned)
    if (const Bus* bus = BusAt(busNum()))
      FrontEnd::Required(*this, busPriceText).text = std::to_string(bus->bus_price);
}

// Disables the arrow that would lead out of the catalogue: of 5 buses, the left one at bus 1 and
// the right one at bus 5. With a single bus both are off.
void StoreManager::UpdateArrows() {
  FrontEnd::Required(*this, leftArrowBtn).set_interactable(busNum() != 1);
  FrontEnd::Required(*this, rightArrowBtn)
      .set_interactable(busNum() != static_cast<int>(busList.size()));
}

// Puts colour number of the bus on its materials, with colour 1 being colors[0]. An invalid number
// is logged, with why naming its origin, and returns false before a material is touched. A missing
// material is skipped and still counts as success.
bool StoreManager::Paint(const Bus& bus, int number, const char* why) {
  if (number < 1 || number > static_cast<int>(bus.colors.size())) {
    engine::Log::Error("{}: {} {} of bus '{}' is outside its {} colours",
                       Describe(), why, number, bus.busName, bus.colors.size());
    return false;
  }
  const auto& texture = bus.colors[static_cast<std::size_t>(number - 1)];
  // Both shared materials take the same texture: the template in the race shows it too.
  if (bus.busBody) bus.busBody->mainTexture = texture;
  if (bus.busGlass) bus.busGlass->mainTexture = texture;
  return true;
}

void StoreManager::BusStats() {
  const Bus* bus = BusAt(busNum());
  if (!bus) return;
  // Each frame moves a bar by a share of the remaining distance, so it slows as it nears the
  // rating. At 0.02 s the share is 0.06, which takes a bar at 0.5 to 0.53 when the rating is 1.
  const float t = world().time().deltaTime() * 3.0f;
  auto glide = [&](const engine::Ref<engine::Image>& bar, float rating) {
    if (engine::Image* image = bar.get())
      image->set_fillAmount(engine::Mathf::Lerp(image->fillAmount(), rating, t));
  };
  glide(speed, bus->topSpeed);
  glide(acceleration, bus->acceleration);
  glide(handling, bus->handling);
  glide(braking, bus->braking);
}

// Steps back one level: the cash notice closes first, then the store leaves for the main menu,
// while customize returns to the store. During loading both panels are hidden, so a further press
// does nothing and starts no second load.
void StoreManager::OnBackBtnClick() {
  if (FrontEnd::ActiveInHierarchy(*this, storePanel)) {
    if (FrontEnd::Required(*this, notEnoughCashPanel).activeSelf()) {
      ShowHidePanels("Store");
    } else {
      ShowHidePanels("Loading");
      StartRoutine(LoadScene("MainMenu"));
    }
  } else if (FrontEnd::ActiveInHierarchy(*this, customizePanel)) {
    ShowHidePanels("Store");
  }
}

// The argument is a step, not a bus number: -1 on bus 3 shows bus 2. A step out of the catalogue
// is logged and leaves the view unchanged.
void StoreManager::OnChooseBusBtnClick(int val) {
  FrontEnd::Click(world());
  const int next = busNum() + val;
  if (!BusAt(next)) {
    engine::Log::Error("{}: there is no bus {} in the catalogue of {} buses",
                       Describe(), next, busList.size());
    return;
  }
  // Set before the refresh calls, because UpdateArrows and ShowOwnedLayout read the number
  // themselves.
  busNum() = next;
  UpdateArrows();
  for (int n = 1; n <= static_cast<int>(busList.size()); ++n)
    if (engine::SceneObject* model = busList[static_cast<std::size_t>(n - 1)].busObj.get())
      model->SetActive(n == busNum());
  TintSwatches(*BusAt(busNum()));
  ShowOwnedLayout(FrontEnd::Prefs(world()).GetBusUnlockStatus(busNum()) != UnlockStatus::kLocked);
  // A notice raised for the previous bus would be misleading next to the new one's price.
  FrontEnd::SetActive(*this, notEnoughCashPanel, false);
}

void StoreManager::OnSelectBusBtnClick() {
  FrontEnd::Click(world());
  const Bus* bus = BusAt(busNum());
  if (!bus) {
    engine::Log::Error("{}: no bus on show to select", Describe());
    return;
  }
  PlayerPrefsManager& prefs = FrontEnd::Prefs(world());
  // Number and name are saved before loading starts, so the next scene can already read the
  // choice.
  prefs.SetCurrentBusNumber(busNum());
  prefs.SetPlayerBus(bus->busName);
  ShowHidePanels("Loading");
  StartRoutine(LoadScene("LevelSelection"));
}

void StoreManager::OnBuyBusBtnClick() {
  FrontEnd::Click(world());
  PlayerPrefsManager& prefs = FrontEnd::Prefs(world());
  const int cash = prefs.GetCash();
  const Bus* bus = BusAt(busNum());
  // Just a bus marked kLocked can be bought, so a repeated press after a purchase does not charge
  // again.
  if (!bus || prefs.GetBusUnlockStatus(busNum()) != UnlockStatus::kLocked) return;  // nothing to buy
  // Cash equal to the price is enough. With 500 in cash, a bus at 500 leaves 0, while one at 501
  // opens the notice and changes nothing.
  if (cash < bus->bus_price) {
    FrontEnd::SetActive(*this, notEnoughCashPanel, true);
    return;
  }
  ShowOwnedLayout(true);
  prefs.SetBusUnlockStatus(busNum(), UnlockStatus::kUnlocked);
  // Uses the balance read at the start of the handler. The text below is read back from the store,
  // so it shows what was actually saved.
  prefs.SetCash(cash - bus->bus_price);
  FrontEnd::Required(*this, cashText).text = std::to_string(prefs.GetCash());
}

void StoreManager::OnCustomizeBusBtnClick() {
  FrontEnd::Click(world());
  ShowHidePanels("Customize");
}

void StoreManager::OnChooseBusColorBtnClick(int colorId) {
  FrontEnd::Click(world());
  const Bus* bus = BusAt(busNum());
  if (!bus) return;
  // Paint also does the range check, so it must come before the number is shared, marked and
  // saved.
  if (!Paint(*bus, colorId, "colour button")) return;  // nothing written, the panel stays usable
  colorNum() = colorId;
  PlaceColorMarker();
  // Saved under this bus's own key, so picking a colour for bus 2 leaves the other buses' colours
  // alone. It takes effect at once; OnDoneButtonClick just returns to the store panel.
  FrontEnd::Prefs(world()).SetCurrentBusColorNumber(busNum(), colorNum());
}

void StoreManager::OnDoneButtonClick() {
  FrontEnd::Click(world());
  ShowHidePanels("Store");
}

// Moves the single marker object onto the button of the current colour, colour 1 being
// colorsBtn[0]. If there is no such button, the marker stays under its present parent.
void StoreManager::PlaceColorMarker() {
  engine::SceneObject& marker = FrontEnd::Required(*this, selectedColorObj);
  marker.SetActive(true);
  if (colorNum() < 1 || colorNum() > static_cast<int>(colorsBtn.size())) {
    engine::Log::Error("{}: there is no colour button {} for the marker ({} buttons)",
                       Describe(), colorNum(), colorsBtn.size());
    return;
  }
  engine::SceneObject& button =
      FrontEnd::Required(*this, colorsBtn, static_cast<std::size_t>(colorNum() - 1));
  marker.transform().SetParent(&button.transform(), false);
  marker.transform().set_localPosition(engine::Vector3{0.0f, 0.0f, 0.0f});
  // Centring both anchors and zeroing the offset puts the marker in the middle of its new button,
  // whatever that button's size. A marker without a RectTransform relies on the local position
  // above.
  if (auto* box = marker.GetComponent<engine::RectTransform>()) {
    box->anchorMin = box->anchorMax = engine::Vector2{0.5f, 0.5f};
    box->anchoredPosition = engine::Vector2{0.0f, 0.0f};
  }
}

// Accepts Store, Customize or Loading, matched exactly; another name returns before a panel
// changes. The cash notice is hidden on each switch, which is how going back to Store dismisses
// it.
void StoreManager::ShowHidePanels(const std::string& panelName) {
  const bool store = panelName == "Store";
  const bool customize = panelName == "Customize";
  const bool loading = panelName == "Loading";
  if (!store && !customize && !loading) return;
  FrontEnd::SetActive(*this, storePanel, store);
  FrontEnd::SetActive(*this, notEnoughCashPanel, false);
  FrontEnd::SetActive(*this, customizePanel, customize);
  FrontEnd::SetActive(*this, loadingPanel, loading);
  // Done on each opening, so the marker follows the colour number held at that moment.
  if (customize) PlaceColorMarker();
  // Empties the bar so that loading does not begin with old progress on display.
  if (loading) FrontEnd::Required(*this, loadingBar).set_fillAmount(0.0f);
}

// The caller shows the Loading panel first and then starts this routine with StartRoutine. The
// name is taken by value, so the routine does not depend on the caller's string staying alive.
engine::Routine StoreManager::LoadScene(std::string levelName) {
  return FrontEnd::LoadSceneWithProgress(world(), std::move(levelName), loadingBar);
}

// The registered names are separate strings, so renaming a member in C++ leaves the name known to
// reflection unchanged.
BUSGAME_REFLECT(StoreManager) {
  type.Base<engine::Behaviour>()
      .Field("storePanel", &StoreManager::storePanel)
      .Field("cashText", &StoreManager::cashText)
      .Field("rightArrowBtn", &StoreManager::rightArrowBtn)
      .Field("leftArrowBtn", &StoreManager::leftArrowBtn)
      .Field("selectBusBtn", &StoreManager::selectBusBtn)
      .Field("buyBusBtn", &StoreManager::buyBusBtn)
      .Field("customizeBusBtn", &StoreManager::customizeBusBtn)
      .Field("busPriceBox", &StoreManager::busPriceBox)
      .Field("busPriceText", &StoreManager::busPriceText)
      .Field("notEnoughCashPanel", &StoreManager::notEnoughCashPanel)
      .Field("speed", &StoreManager::speed)
      .Field("acceleration", &StoreManager::acceleration)
      .Field("handling", &StoreManager::handling)
      .Field("braking", &StoreManager::braking)
      .Field("customizePanel", &StoreManager::customizePanel)
      .Field("selectedColorObj", &StoreManager::selectedColorObj)
      .Field("colorsBtn", &StoreManager::colorsBtn)
      .Field("colorSwatches", &StoreManager::colorSwatches)
      .Field("loadingPanel", &StoreManager::loadingPanel)
      .Field("loadingBar", &StoreManager::loadingBar)
      .Field("busList", &StoreManager::busList)
      .Field("cameraObj", &StoreManager::cameraObj)
      .Field("cameraSpeed", &StoreManager::cameraSpeed)
      .Operation("OnBackBtnClick", &StoreManager::OnBackBtnClick)
      .Operation("OnChooseBusBtnClick", &StoreManager::OnChooseBusBtnClick)
      .Operation("OnSelectBusBtnClick", &StoreManager::OnSelectBusBtnClick)
      .Operation("OnBuyBusBtnClick", &StoreManager::OnBuyBusBtnClick)
      .Operation("OnCustomizeBusBtnClick", &StoreManager::OnCustomizeBusBtnClick)
      .Operation("OnChooseBusColorBtnClick", &StoreManager::OnChooseBusColorBtnClick)
      .Operation("OnDoneButtonClick", &StoreManager::OnDoneButtonClick)
      .Operation("LoadScene", &StoreManager::LoadScene);
}
