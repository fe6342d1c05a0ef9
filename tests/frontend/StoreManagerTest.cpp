/*
 * Checks browsing, painting and buying buses in the store screen against the raw preference store.
 * Open builds the whole screen with a small catalogue, and activating it runs the start-up that
 * reads the stored numbers and fills in missing ones. The tests then act through the click
 * handlers and look at the store, the widgets and the materials. Bus and colour numbers count from
 * 1 while the arrays count from 0, so colour 3 of bus 2 is paints[1][2].
 */
#include <gtest/gtest.h>

#include <memory>

#include "FrontEndFixture.h"
#include "engine/assets/Material.h"
#include "engine/core/Errors.h"
#include "engine/assets/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/StoreManager.h"
#include "frontend/StoreStatics.h"

namespace {

// Three buses (the first free, then 5,000 and 0), four paints each, on the screen's objects.
class StoreManagerTest : public FrontEndFixture {
 protected:
  // Builds a new screen on each call and returns it running. Inside this method the local name
  // store hides the fixture's store() accessor, so preferences have to be set by the caller
  // beforehand.
  StoreManager& Open() {
    engine::SceneObject& root = Inactive("Store");
    StoreManager& store = root.AddComponent<StoreManager>();
    store.storePanel = &Child("StorePanel", root);
    store.cashText = &Add<engine::Text>("Cash", root);
    store.rightArrowBtn = &Add<engine::Button>("Right", root);
    store.leftArrowBtn = &Add<engine::Button>("Left", root);
    store.selectBusBtn = &Child("Select", root);
    store.buyBusBtn = &Child("Buy", root);
    store.customizeBusBtn = &Child("Customize", root);
    store.busPriceBox = &Child("PriceBox", root);
    store.busPriceText = &Add<engine::Text>("Price", root);
    store.notEnoughCashPanel = &Child("NotEnoughCash", root);
    store.speed = &Add<engine::Image>("Speed", root);
    store.acceleration = &Add<engine::Image>("Acceleration", root);
    store.handling = &Add<engine::Image>("Handling", root);
    store.braking = &Add<engine::Image>("Braking", root);
    store.customizePanel = &Child("CustomizePanel", root);
    store.selectedColorObj = &Child("Marker", root);
    for (int k = 1; k <= 4; ++k) {
      engine::SceneObject& button = Child("Color" + std::to_string(k), root);
      store.colorsBtn.emplace_back(&button);
      // The swatch hangs under its own button, and both lists grow together, so index k - 1 means
      // colour k in each.
      store.colorSwatches.emplace_back(&Add<engine::Image>("Swatch", button));
    }
    store.loadingPanel = &Child("Loading", root);
    store.loadingBar = &Add<engine::Image>("Bar", root);
    const int prices[] = {0, 5000, 0};
    for (int n = 1; n <= 3; ++n) {
      Bus bus;
      bus.busName = "Bus" + std::to_string(n);
      bus.busObj = &Child(bus.busName, root);
      // The bus and the fixture share the same material objects, which is how a repaint by the
      // screen becomes visible in bodies and glasses.
      bus.busBody = bodies[n - 1];
      bus.busGlass = glasses[n - 1];
      bus.bus_price = prices[n - 1];
      bus.topSpeed = 0.25f * static_cast<float>(n);
      for (int k = 0; k < 4; ++k) {
        bus.colors.push_back(paints[n - 1][k]);
        // The swatch colours run parallel to the paints: entry k of both lists belongs to colour k
        // + 1.
        bus.swatchColors.push_back(Swatch(n, k + 1));
      }
      store.busList.push_back(bus);
    }
    // Activation comes after the catalogue and the references are in place, because the start-up
    // hooks use them at once.
    root.SetActive(true);
    return store;
  }

  // A colour of its own for paint k of bus n.
  static engine::Color Swatch(int n, int k) { return {0.1f * static_cast<float>(n), 0.2f * static_cast<float>(k), 0.5f, 1}; }

  // One material per bus, so that painting one bus leaves the others as they were.
  std::shared_ptr<engine::Material> bodies[3] = {std::make_shared<engine::Material>("Standard"),
                                                 std::make_shared<engine::Material>("Standard"),
                                                 std::make_shared<engine::Material>("Standard")};
  std::shared_ptr<engine::Material> glasses[3] = {std::make_shared<engine::Material>("Standard"),
                                                  std::make_shared<engine::Material>("Standard"),
                                                  std::make_shared<engine::Material>("Standard")};
  // The checks compare texture objects and not pixels, so it does not matter that all of them are
  // white.
  std::shared_ptr<engine::Texture> paints[3][4] = {
      {engine::Texture::Solid(engine::Color::white()), engine::Texture::Solid(engine::Color::white()),
       engine::Texture::Solid(engine::Color::white()), engine::Texture::Solid(engine::Color::white())},
      {engine::Texture::Solid(engine::Color::white()), engine::Texture::Solid(engine::Color::white()),
       engine::Texture::Solid(engine::Color::white()), engine::Texture::Solid(engine::Color::white())},
      {engine::Texture::Solid(engine::Color::white()), engine::Texture::Solid(engine::Color::white()),
       engine::Texture::Solid(engine::Color::white()), engine::Texture::Solid(engine::Color::white())}};
};

TEST_F(StoreManagerTest, FirstOpeningOwnsOnlyTheFirstAndFreeBusesAndPaintsTheCurrentOne) {
  store().SetString("BUS_2_UNLOCKED", "Unlocked");  // an existing key is left alone
  StoreManager& shop = Open();
  EXPECT_EQ(store().GetInt("CURRENT_BUS_NUM"), 1);
  EXPECT_EQ(store().GetString("BUS_1_UNLOCKED"), "Unlocked");
  EXPECT_EQ(store().GetString("BUS_2_UNLOCKED"), "Unlocked");
  EXPECT_EQ(store().GetString("BUS_3_UNLOCKED"), "Unlocked");  // priced 0
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(store().GetInt("BUS_" + std::to_string(n) + "_COLOR"), 1);
  // Cash is shown as 0 without being written, unlike the bus, lock and colour keys above.
  EXPECT_FALSE(store().HasKey("CASH"));
  EXPECT_EQ(shop.cashText->text, "0");
  // The start-up applies the stored colour too: bus 1 with colour 1 wears paints[0][0], on body
  // and glass alike.
  EXPECT_EQ(bodies[0]->mainTexture, paints[0][0]);
  EXPECT_EQ(glasses[0]->mainTexture, paints[0][0]);
  EXPECT_TRUE(shop.busList[0].busObj->activeSelf());
  EXPECT_FALSE(shop.busList[1].busObj->activeSelf());
}

TEST_F(StoreManagerTest, ABusThatCostsCashStartsLocked) {
  StoreManager& shop = Open();
  EXPECT_EQ(store().GetString("BUS_2_UNLOCKED"), "Locked");
  // The argument is a step and not a bus number: 1 moves from bus 1 to bus 2, the one priced at
  // 5000.
  shop.OnChooseBusBtnClick(1);
  EXPECT_TRUE(shop.buyBusBtn->activeSelf());
  EXPECT_TRUE(shop.busPriceBox->activeSelf());
  EXPECT_FALSE(shop.selectBusBtn->activeSelf());
  EXPECT_EQ(shop.busPriceText->text, "5000");
}

TEST_F(StoreManagerTest, AColourRepaintsBothSharedMaterialsOfTheBusOnShowAndIsStored) {
  StoreManager& shop = Open();
  shop.OnChooseBusBtnClick(1);
  // Here the argument is the colour's own number, counted from 1, and it is stored in that form.
  shop.OnChooseBusColorBtnClick(3);
  EXPECT_EQ(bodies[1]->mainTexture, paints[1][2]);
  EXPECT_EQ(glasses[1]->mainTexture, paints[1][2]);
  // The bus that is not on show keeps its paint.
  EXPECT_EQ(bodies[0]->mainTexture, paints[0][0]);
  EXPECT_EQ(store().GetInt("BUS_2_COLOR"), 3);
  // The marker shows the choice by moving under the chosen button, index 2 for colour 3.
  EXPECT_EQ(&shop.selectedColorObj->transform().parent()->gameObject(), shop.colorsBtn[2].get());
}

TEST_F(StoreManagerTest, EachSwatchShowsThePaintThatColourGivesTheBusOnShow) {
  // Opens away from bus 1, so swatches filled for the first bus regardless of the stored number
  // would fail. Colour 3 of bus 2, for example, is expected as red 0.2, green 0.6, blue 0.5.
  store().SetInt("CURRENT_BUS_NUM", 2);
  StoreManager& shop = Open();
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(shop.colorSwatches[k - 1]->color, Swatch(2, k)) << "opened on bus 2";
  shop.OnChooseBusBtnClick(1);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(shop.colorSwatches[k - 1]->color, Swatch(3, k)) << "stepped to bus 3";
  // Two steps back lead from bus 3 to bus 1, and the swatches have to follow.
  shop.OnChooseBusBtnClick(-1);
  shop.OnChooseBusBtnClick(-1);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(shop.colorSwatches[k - 1]->color, Swatch(1, k)) << "back to bus 1";
}

TEST_F(StoreManagerTest, NumbersOutsideTheCatalogueAreLoggedAndTheStoreStaysUsable) {
  struct Case {
    int storedBus;
    int storedColor;
    const char* error;
  };
  // The first two rows put the bus number above and below the range 1 to 3, with a valid colour.
  // The last two keep bus 2 and put the colour outside 1 to 4, on either side.
  const Case cases[] = {{7, 2, "stored bus number 7 is outside"},
                        {-1, 2, "stored bus number -1 is outside"},
                        {2, 9, "stored colour 9 of bus 2"},
                        {2, 0, "stored colour 0 of bus 2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Drops the messages of the previous case, since exactly one error is expected from each
    // opening.
    FrontEndFixture::capture.Clear();
    store().SetInt("CURRENT_BUS_NUM", c.storedBus);
    store().SetInt("BUS_2_COLOR", c.storedColor);
    store().SetInt("BUS_1_COLOR", 2);
    StoreManager& shop = Open();
    EXPECT_EQ(capture.CountContaining(c.error), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    // The fallback is held in memory only; the stored number stays as it was found.
    EXPECT_EQ(store().GetInt("CURRENT_BUS_NUM"), c.storedBus);  // nothing written
    EXPECT_TRUE(StoreStatics::Of(world).currentBusNum >= 1);
    // With a bad bus number the screen falls back to a bus whose stored colour is 2. With a bad
    // colour it stays on bus 2 and falls back to colour 1.
    EXPECT_EQ(StoreStatics::Of(world).currentColorNum, c.storedBus == 2 ? 1 : 2);
    shop.OnChooseBusColorBtnClick(12);  // no such colour: nothing written
    EXPECT_EQ(store().GetInt("BUS_2_COLOR"), c.storedColor);
    // The fallback values must be good enough to go on: selecting still starts the loading.
    shop.OnSelectBusBtnClick();
    EXPECT_TRUE(shop.loadingPanel->activeSelf());
    // Removes this screen before the next case opens another in the same world.
    world.DestroyImmediate(shop.gameObject());
  }
}

TEST_F(StoreManagerTest, BuyingNeedsTheWholePrice) {
  StoreManager& shop = Open();
  shop.OnChooseBusBtnClick(1);
  // One short of the price. The cash is written after the screen opened, so the purchase has to
  // read the balance at the click.
  store().SetInt("CASH", 4999);
  shop.OnBuyBusBtnClick();
  EXPECT_TRUE(shop.notEnoughCashPanel->activeSelf());
  EXPECT_EQ(store().GetInt("CASH"), 4999);
  EXPECT_EQ(store().GetString("BUS_2_UNLOCKED"), "Locked");
  shop.OnBackBtnClick();  // closes the message, stays in the store
  EXPECT_FALSE(shop.notEnoughCashPanel->activeSelf());
  EXPECT_FALSE(shop.loadingPanel->activeSelf());

  // Exactly the price is enough: 5000 - 5000 leaves 0.
  store().SetInt("CASH", 5000);
  shop.OnBuyBusBtnClick();
  EXPECT_EQ(store().GetInt("CASH"), 0);
  EXPECT_EQ(store().GetString("BUS_2_UNLOCKED"), "Unlocked");
  // The buttons change over with the purchase itself, without the screen being opened again.
  EXPECT_TRUE(shop.selectBusBtn->activeSelf());
  EXPECT_FALSE(shop.buyBusBtn->activeSelf());
  shop.OnBuyBusBtnClick();  // owned now: nothing more to buy
  EXPECT_EQ(store().GetInt("CASH"), 0);
}

// The error of an unset scene reference names the field as the scene file does, for a single
// reference and for an element of a list.
TEST_F(StoreManagerTest, AnUnsetReferenceIsNamedByItsField) {
  StoreManager& shop = Open();
  // Runs a click and returns the text of its null reference error. The explicit std::string
  // matters: a deduced const char* would point into the exception after it is gone. Other
  // exceptions pass through and fail the test.
  auto errorOf = [](auto&& click) -> std::string {
    try {
      click();
    } catch (const engine::NullReferenceError& e) {
      return e.what();
    }
    return "no error";
  };
  shop.OnChooseBusBtnClick(1);
  // The bus on show is locked and now affordable, so the purchase gets as far as updating the cash
  // text.
  store().SetInt("CASH", 5000);
  // Cleared only after Open, so that the start-up runs with all references set. They stay cleared,
  // so each later click must reach its own missing field without needing an earlier one.
  shop.cashText = nullptr;
  EXPECT_EQ(errorOf([&] { shop.OnBuyBusBtnClick(); }), "'cashText' is not set");
  // Element 2 belongs to colour 3; the message names the list and gives no index.
  shop.colorsBtn[2] = nullptr;
  EXPECT_EQ(errorOf([&] { shop.OnChooseBusColorBtnClick(3); }), "'colorsBtn' is not set");
  shop.notEnoughCashPanel = nullptr;
  EXPECT_EQ(errorOf([&] { shop.OnBackBtnClick(); }), "'notEnoughCashPanel' is not set");
}

}  // namespace
