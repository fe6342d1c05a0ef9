/*
 * Drives the main menu through its click handlers and checks the panels, stored settings, volume,
 * quality level and opened links. Open builds a complete menu in code under an inactive root, and
 * activating that root runs the start-up that reads the preferences. Stored values therefore have
 * to be written before Open is called. The base fixture supplies the world with its preference and
 * sound managers, and an ad manager is added here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "ads/AdManager.h"
#include "engine/assets/Texture.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Quality.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "frontend/MainMenuManager.h"

namespace {

class MainMenuManagerTest : public FrontEndFixture {
 protected:
  // The base constructor has already run, so the ad manager joins a world that has its other
  // managers. The host flag test reaches it through AdManager::Instance.
  MainMenuManagerTest() { world.CreateObject("AdManager").AddComponent<AdManager>(); }

  // Each call builds another menu in the same world, so a test that opens several destroys each
  // one before the next.
  MainMenuManager& Open() {
    engine::SceneObject& root = Inactive("MainMenu");
    MainMenuManager& menu = root.AddComponent<MainMenuManager>();
    menu.menuPanel = &Child("Menu", root);
    menu.settingsPanel = &Child("Settings", root);
    menu.quitPanel = &Child("Quit", root);
    menu.loadingPanel = &Child("Loading", root);
    menu.loadingBar = &Add<engine::Image>("Bar", root);
    menu.gameVolSlider = &Add<engine::Slider>("Volume", root);
    menu.backButton = &Child("Back", root);
    // Takes the menu's fields by reference and fills them in place: one image, plus separate
    // textures for its selected and unselected looks.
    auto look = [&](engine::Ref<engine::Image>& button, std::shared_ptr<engine::Texture>& on,
                    std::shared_ptr<engine::Texture>& off, const char* name) {
      button = &Add<engine::Image>(name, root);
      on = engine::Texture::Solid(engine::Color::white());
      off = engine::Texture::Solid(engine::Color::black());
    };
    look(menu.touchControlBtn, menu.touchControlSelected, menu.touchControlUnselected, "Touch");
    look(menu.tiltControlBtn, menu.tiltControlSelected, menu.tiltControlUnselected, "Tilt");
    look(menu.steeringControlBtn, menu.steeringControlSelected, menu.steeringControlUnselected, "Steering");
    look(menu.lowQualityBtn, menu.lowQualitySelected, menu.lowQualityUnselected, "Low");
    look(menu.defaultQualityBtn, menu.defaultQualitySelected, menu.defaultQualityUnselected, "Default");
    look(menu.highQualityBtn, menu.highQualitySelected, menu.highQualityUnselected, "High");
    // Has to stay last: activation runs the creation hooks, which would otherwise meet unset
    // fields.
    root.SetActive(true);
    return menu;
  }

  engine::Quality& quality() { return world.System<engine::Quality>(); }
};

TEST_F(MainMenuManagerTest, StoredSettingsAreShownAndApplied) {
  struct Case {
    const char* controls;
    const char* quality;
    const char* shownControls;
    const char* shownQuality;
    int level;
  };
  // An unknown option is kept as stored and changes neither the looks nor the quality level.
  const Case cases[] = {{"Touch", "High", "Touch", "High", 4},
                        {"Steering", "Low", "Steering", "Low", 2},
                        {"tilt", "Ultra", "", "", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controls);
    // Starts each case from the same level. Without this the unknown option would find level 2,
    // left by the "Low" case, instead of 1.
    quality().SetLevel(1);
    store().SetString("CONTROLS", c.controls);
    store().SetString("QUALITY", c.quality);
    store().SetFloat("GAME_VOL", 0.5f);
    MainMenuManager& menu = Open();
    // Option names match by exact case: "tilt" selects nothing, so the shown name is empty.
    EXPECT_EQ(menu.selectedControls(), c.shownControls);
    EXPECT_EQ(menu.selectedQuality(), c.shownQuality);
    EXPECT_EQ(quality().level(), c.level);
    // Opening the menu must not replace a stored value it does not recognise.
    EXPECT_EQ(store().GetString("CONTROLS"), c.controls);
    EXPECT_FLOAT_EQ(menu.gameVolSlider->value(), 0.5f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(world), 0.5f);
    world.DestroyImmediate(menu.gameObject());
  }
}

TEST_F(MainMenuManagerTest, TheHostFlagShowsTheBackButtonWhateverItsCase) {
  MainMenuManager& menu = Open();
  // Shown and hidden alternate, so from the second flag on each call has to change the button to
  // pass.
  const std::pair<const char*, bool> flags[] = {
      {"TRUE", true}, {"false", false}, {"True", true}, {"yes", false}};
  for (const auto& [flag, shown] : flags) {
    AdManager::Instance->SetBackButtonFlag(flag);
    EXPECT_EQ(menu.backButton->activeSelf(), shown) << flag;
  }
  // Disabled, the menu no longer listens.
  menu.set_enabled(false);
  // The loop ended on "yes", which left the button hidden, so a menu still listening would show it
  // here.
  AdManager::Instance->SetBackButtonFlag("true");
  EXPECT_FALSE(menu.backButton->activeSelf());
}

TEST_F(MainMenuManagerTest, TheBackKeyPathTogglesTheQuitConfirmationAndDoesNothingWhileLoading) {
  MainMenuManager& menu = Open();
  menu.OnBackBtnClick();
  EXPECT_TRUE(menu.quitPanel->activeSelf());
  menu.OnBackBtnClick();
  EXPECT_FALSE(menu.quitPanel->activeSelf());
  // With the settings open, back returns to the menu instead of asking to quit.
  menu.OnSettingsBtnClick();
  menu.OnBackBtnClick();
  EXPECT_FALSE(menu.settingsPanel->activeSelf());
  EXPECT_TRUE(menu.menuPanel->activeSelf());
  menu.OnPlayBtnClick();
  EXPECT_TRUE(menu.loadingPanel->activeSelf());
  // Loading has begun, so this press must neither bring the menu back nor open the quit question.
  menu.OnBackBtnClick();
  EXPECT_FALSE(menu.menuPanel->activeSelf());
  EXPECT_FALSE(menu.quitPanel->activeSelf());
}

TEST_F(MainMenuManagerTest, TheLinkButtonOpensOnlyWebLinks) {
  auto opener = std::make_unique<engine::RecordingLinkOpener>();
  // Taken before the move, because the pointer is null afterwards; the platform then owns the
  // opener.
  engine::RecordingLinkOpener& links = *opener;
  world.System<engine::Platform>().UseLinkOpener(std::move(opener));
  MainMenuManager& menu = Open();
  for (const char* url : {"https://example.org/more-games", "file:///etc/passwd", "javascript:alert(1)",
                          "http://example.org/a; rm -rf ~", "http://example.org/games"})
    menu.OnExternalLinkBtnClick(url);
  // The file and javascript links fail on their scheme. The one with spaces starts with http, so a
  // check of the scheme alone would let it through.
  EXPECT_EQ(links.opened,
            (std::vector<std::string>{"https://example.org/more-games", "http://example.org/games"}));
}

}  // namespace
