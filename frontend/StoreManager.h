#pragma once
// The bus store: one bus at a time on a turntable, arrows through the catalogue, four stat bars
// that glide to the bus's ratings, buying with cash, painting, and the select button that
// stores the bus and opens the level selection.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"
#include "frontend/Bus.h"

namespace engine {
class Button;
class Image;
class Text;
class World;
}  // namespace engine

class StoreManager : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> storePanel;
  engine::Ref<engine::Text> cashText;
  engine::Ref<engine::Button> rightArrowBtn;
  engine::Ref<engine::Button> leftArrowBtn;
  engine::Ref<engine::SceneObject> selectBusBtn;
  engine::Ref<engine::SceneObject> buyBusBtn;
  engine::Ref<engine::SceneObject> customizeBusBtn;
  engine::Ref<engine::SceneObject> busPriceBox;
  engine::Ref<engine::Text> busPriceText;
  engine::Ref<engine::SceneObject> notEnoughCashPanel;
  engine::Ref<engine::Image> speed;
  engine::Ref<engine::Image> acceleration;
  engine::Ref<engine::Image> handling;
  engine::Ref<engine::Image> braking;
  engine::Ref<engine::SceneObject> customizePanel;
  engine::Ref<engine::SceneObject> selectedColorObj;
  std::vector<engine::Ref<engine::SceneObject>> colorsBtn;
  // The swatch image on colour button k (element k-1), tinted with the paint of the bus on show.
  std::vector<engine::Ref<engine::Image>> colorSwatches;
  engine::Ref<engine::SceneObject> loadingPanel;
  engine::Ref<engine::Image> loadingBar;
  std::vector<Bus> busList;
  engine::Ref<engine::SceneObject> cameraObj;
  float cameraSpeed = 10.0f;

  // The run-wide statics (static:StoreManager.currentBusNum, .currentColorNum): -1 until the
  // store first opens in a run.
  static int currentBusNum(engine::World& world);
  static int currentColorNum(engine::World& world);

  void OnCreate() override;
  void OnUpdate() override;

  void OnBackBtnClick();
  void OnChooseBusBtnClick(int val);
  void OnSelectBusBtnClick();
  void OnBuyBusBtnClick();
  void OnCustomizeBusBtnClick();
  void OnChooseBusColorBtnClick(int colorId);
  void OnDoneButtonClick();
  engine::Routine LoadScene(std::string levelName);

 private:
  void ShowHidePanels(const std::string& panelName);
  void LoadBusData();
  void BusStats();
  void ShowOwnedLayout(bool owned);
  void UpdateArrows();
  void PlaceColorMarker();
  void TintSwatches(const Bus& bus);
  // Paints the bus's body and glass with its colour; false (and one error) outside its colours.
  bool Paint(const Bus& bus, int colorNum, const char* why);
  Bus* BusAt(int busNum);
  int& busNum();
  int& colorNum();
};
