/*
 * Runs the main menu: its panels, its settings and the ways out to other scenes. On creation it
 * shows the menu and applies the saved volume, controls and quality, writing defaults for missing
 * ones; while enabled it listens for scene loads and for the host's back-button flag. Button
 * handlers play the click, then switch panels, store a setting or start a load. The menu panel's
 * state doubles as the sign that no load is running. Preference, sound and ad managers must be
 * loaded before this screen.
 */
#include "frontend/MainMenuManager.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "ads/AdManager.h"
#include "engine/assets/Texture.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Quality.h"
#include "engine/reflect/Reflect.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "frontend/FrontEndSupport.h"
#include "frontend/PlayerPrefsManager.h"
#include "frontend/SoundManager.h"

namespace {

// Goes through unsigned char because tolower is undefined for negative values, which a plain char
// may hold for non-ASCII text.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// One of three option buttons gets its selected look, the other two their unselected ones.
struct OptionLook {
  // The pointers lead into the menu's own members, so a look always sees their current values but
  // must not outlive the menu.
  const char* option;
  const engine::Ref<engine::Image>* button;
  const std::shared_ptr<engine::Texture>* selected;
  const std::shared_ptr<engine::Texture>* unselected;
};

// The name is checked before any sprite is touched, so an unknown option returns false and leaves
// all three buttons as they were. Passing the menu's own reference on to Required lets the error
// name an empty button field.
bool Select(const engine::Component& menu, const std::string& option,
            const std::array<OptionLook, 3>& looks) {
  const bool known =
      std::any_of(looks.begin(), looks.end(), [&](const OptionLook& look) { return option == look.option; });
  if (!known) return false;
  for (const OptionLook& look : looks)
    FrontEnd::Required(menu, *look.button).sprite = option == look.option ? *look.selected : *look.unselected;
  return true;
}

// Instance is static and may belong to another world; such a manager counts as missing here.
AdManager& Ads(engine::World& world) {
  AdManager* ads = AdManager::Instance.get();
  if (!ads || &ads->world() != &world)
    throw engine::NullReferenceError("no AdManager is loaded (start the game from the start-up scene)");
  return *ads;
}

// The option whose button shows its selected look while the other two show theirs unselected;
// empty otherwise. Sprites cannot be read by scripts, so the inspector and tests read this.
std::string Shown(const std::array<OptionLook, 3>& looks) {
  for (const OptionLook& candidate : looks) {
    // For "Tilt" to be the answer, its button must show the selected texture and both others their
    // unselected ones. Options are told apart by address, so both loops must walk the same array.
    // An empty button makes every candidate fail.
    const bool shown = std::all_of(looks.begin(), looks.end(), [&](const OptionLook& look) {
      const engine::Image* image = look.button->get();
      return image && image->sprite == (&look == &candidate ? *look.selected : *look.unselected);
    });
    if (shown) return candidate.option;
  }
  return "";
}

using Looks = std::array<OptionLook, 3>;

// These option names are also the ones kept in the preferences, so they must agree with the
// default "Tilt" in LoadSettings.
Looks ControlLooks(const MainMenuManager& m) {
  return {
      {{"Touch", &m.touchControlBtn, &m.touchControlSelected, &m.touchControlUnselected},
       {"Tilt", &m.tiltControlBtn, &m.tiltControlSelected, &m.tiltControlUnselected},
       {"Steering", &m.steeringControlBtn, &m.steeringControlSelected,
        &m.steeringControlUnselected}}};
}

// The names must agree with the default in LoadSettings and with the level choice in ShowQuality.
Looks QualityLooks(const MainMenuManager& m) {
  return {{{"Low", &m.lowQualityBtn, &m.lowQualitySelected, &m.lowQualityUnselected},
           {"Default", &m.defaultQualityBtn, &m.defaultQualitySelected,
            &m.defaultQualityUnselected},
           {"High", &m.highQualityBtn, &m.highQualitySelected, &m.highQualityUnselected}}};
}

}  // namespace

// Read back from the button sprites, not from the preferences, so it tells what the player sees.
std::string MainMenuManager::selectedControls() const {
  return Shown(ControlLooks(*this));
}

std::string MainMenuManager::selectedQuality() const {
  return Shown(QualityLooks(*this));
}

void MainMenuManager::OnCreate() {
  ShowHidePanel("Menu");
  LoadSettings();
}

void MainMenuManager::OnEnable() {
  // The callbacks hold a Ref and not a bare this, so an event that arrives after the menu is gone
  // does nothing.
  sceneLoadedListener_ = world().System<engine::SceneManager>().AddSceneLoadedListener(
      [self = engine::Ref<MainMenuManager>(this)](engine::Scene& scene) {
        if (MainMenuManager* menu = self.get()) menu->OnSceneLoaded(scene);
      });
  // Throws when there is no ad manager. The scene listener is already added by then, which is why
  // OnDisable tracks the two subscriptions separately.
  AdManager& ads = Ads(world());
  backButtonSubscription_ =
      ads.BackButtonEventReceived.Add([self = engine::Ref<MainMenuManager>(this)](const std::string& value) {
        if (MainMenuManager* menu = self.get()) menu->ToggleBackButton(value);
      });
  subscribedToAds_ = true;
}

// Undoes OnEnable, including one that stopped halfway. Clearing both marks makes a second call
// harmless.
void MainMenuManager::OnDisable() {
  if (sceneLoadedListener_)
    world().System<engine::SceneManager>().RemoveSceneLoadedListener(sceneLoadedListener_);
  sceneLoadedListener_ = 0;
  if (subscribedToAds_) {
    // Asks Instance directly instead of calling Ads, because the ad manager may already be gone at
    // shutdown and that must not throw here.
    if (AdManager* ads = AdManager::Instance.get(); ads && &ads->world() == &world())
      ads->BackButtonEventReceived.Remove(backButtonSubscription_);
  }
  subscribedToAds_ = false;
}

// The subscription only brings later changes, so the stored flag is applied once at the start.
void MainMenuManager::OnStart() {
  // The last flag the host sent, even while another scene was loaded.
  ToggleBackButton(AdManager::isShowBackButton(world()));
}

void MainMenuManager::OnUpdate() {
  if (FrontEnd::BackKeyDown(world())) OnBackBtnClick();
}

// The flag comes as text in any letter case: "True" shows the button, while anything else, empty
// text included, hides it.
void MainMenuManager::ToggleBackButton(const std::string& value) {
  FrontEnd::SetActive(*this, backButton, Lower(value) == "true");
}

void MainMenuManager::OnSceneLoaded(engine::Scene& scene) {
  engine::Log::Info("OnSceneLoaded MainMenu: {}", scene.name());
}

// Settings and Quit open over the menu, so the menu panel stays active beneath them; only Loading
// hides it, and OnBackBtnClick relies on that. An unknown name changes nothing.
void MainMenuManager::ShowHidePanel(const std::string& panelName) {
  using FrontEnd::SetActive;
  if (panelName == "Menu" || panelName == "Settings" || panelName == "Quit") {
    SetActive(*this, menuPanel, true);
    SetActive(*this, settingsPanel, panelName == "Settings");
    SetActive(*this, quitPanel, panelName == "Quit");
    SetActive(*this, loadingPanel, false);
  } else if (panelName == "Loading") {
    SetActive(*this, menuPanel, false);
    SetActive(*this, settingsPanel, false);
    SetActive(*this, quitPanel, false);
    SetActive(*this, loadingPanel, true);
    FrontEnd::Required(*this, loadingBar).set_fillAmount(0.0f);
  }
}

void MainMenuManager::LoadSettings() {
  PlayerPrefsManager& prefs = FrontEnd::Prefs(world());
  // Defaults are stored first, so that the reads below find a value on a first run.
  if (!prefs.CheckGameVolKey()) prefs.SetGameVolume(1.0f);
  if (!prefs.CheckControlsKey()) prefs.SetControls("Tilt");
  if (!prefs.CheckQualityKey()) prefs.SetQuality("Default");

  engine::Slider& slider = FrontEnd::Required(*this, gameVolSlider);
  // Without notifying: opening the menu is not a change of the setting.
  slider.SetValueWithoutNotify(prefs.GetGameVolume());
  // Taken from the slider, so that what is heard matches what is shown. It is set before
  // PlayMusic, so the music starts at the saved volume.
  engine::AudioListener::set_volume(world(), slider.value());

  SoundManager* sound = SoundManager::GetInstance(world());
  if (!sound)
    throw engine::NullReferenceError("no SoundManager is loaded (start the game from the start-up scene)");
  sound->PlayMusic();

  ShowControls(prefs.GetControls());
  ShowQuality(prefs.GetQuality());
}

// Changes only the look of the buttons; storing the choice is left to the click handler.
bool MainMenuManager::ShowControls(const std::string& option) {
  return Select(*this, option, ControlLooks(*this));
}

bool MainMenuManager::ShowQuality(const std::string& option) {
  if (!Select(*this, option, QualityLooks(*this))) return false;
  // Select has already turned away other names, so the last case can only be "High": Low gives 2,
  // Default 3 and High 4.
  const int level = option == "Low" ? 2 : option == "Default" ? 3 : 4;
  world().System<engine::Quality>().SetLevel(level);
  return true;
}

void MainMenuManager::OnBackBtnClick() {
  FrontEnd::Click(world());
  if (!FrontEnd::ActiveInHierarchy(*this, menuPanel)) return;  // loading: nothing
  // Back closes an open overlay and otherwise opens the quit question, so two presses from the
  // bare menu open it and close it again.
  const bool overlay = FrontEnd::Required(*this, settingsPanel).activeSelf() ||
                       FrontEnd::Required(*this, quitPanel).activeSelf();
  ShowHidePanel(overlay ? "Menu" : "Quit");
}

void MainMenuManager::OnPlayBtnClick() {
  FrontEnd::Click(world());
  // The panel changes before the routine starts, so the bar begins empty and back does nothing
  // more than click during the load.
  ShowHidePanel("Loading");
  StartRoutine(LoadScene("Store"));
}

// The race kit's own front end, the arcade.
void MainMenuManager::OnArcadeBtnClick() {
  FrontEnd::Click(world());
  ShowHidePanel("Loading");
  StartRoutine(LoadScene("ArcadeMenu"));
}

void MainMenuManager::OnSettingsBtnClick() {
  FrontEnd::Click(world());
  ShowHidePanel("Settings");
}

// Unloads at once without asking; the quit panel is reached through back instead.
void MainMenuManager::OnQuitBtnClick() {
  FrontEnd::Click(world());
  world().System<engine::Platform>().Unload();
}

void MainMenuManager::OnExternalLinkBtnClick(const std::string& url) {
  FrontEnd::Click(world());
  // The platform opens only http and https links, and never through a shell.
  world().System<engine::Platform>().OpenLink(url);
}

// Answers the quit panel: true quits, false returns to the menu.
void MainMenuManager::OnQuitActionBtnClick(bool isQuit) {
  FrontEnd::Click(world());
  if (isQuit)
    world().System<engine::Platform>().Quit();
  else
    ShowHidePanel("Menu");
}

void MainMenuManager::OnChangeControlsBtnClick(const std::string& option) {
  FrontEnd::Click(world());
  ShowControls(option);
  FrontEnd::Prefs(world()).SetControls(option);
}

void MainMenuManager::OnChangeQualityBtnClick(const std::string& option) {
  FrontEnd::Click(world());
  // Takes effect at once through ShowQuality; the line after it keeps the choice for the next
  // LoadSettings.
  ShowQuality(option);
  FrontEnd::Prefs(world()).SetQuality(option);
}

// Unlike the other handlers it plays no click. The slider's value is both stored and applied, so
// no separate confirmation is needed.
void MainMenuManager::OnChangeGameVolumeBtnClick() {
  const float volume = FrontEnd::Required(*this, gameVolSlider).value();
  FrontEnd::Prefs(world()).SetGameVolume(volume);
  engine::AudioListener::set_volume(world(), volume);
}

// Returns the routine without waiting for it; the caller hands it to StartRoutine, which carries
// it on over the coming frames.
engine::Routine MainMenuManager::LoadScene(std::string levelName) {
  return FrontEnd::LoadSceneWithProgress(world(), std::move(levelName), loadingBar);
}

// The two selected properties are worked out by their functions on each read, so they have no
// stored field.
BUSGAME_REFLECT(MainMenuManager) {
  type.Base<engine::Behaviour>()
      .Field("menuPanel", &MainMenuManager::menuPanel)
      .Field("settingsPanel", &MainMenuManager::settingsPanel)
      .Field("quitPanel", &MainMenuManager::quitPanel)
      .Field("loadingPanel", &MainMenuManager::loadingPanel)
      .Field("loadingBar", &MainMenuManager::loadingBar)
      .Field("gameVolSlider", &MainMenuManager::gameVolSlider)
      .Field("touchControlSelected", &MainMenuManager::touchControlSelected)
      .Field("touchControlUnselected", &MainMenuManager::touchControlUnselected)
      .Field("tiltControlSelected", &MainMenuManager::tiltControlSelected)
      .Field("tiltControlUnselected", &MainMenuManager::tiltControlUnselected)
      .Field("steeringControlSelected", &MainMenuManager::steeringControlSelected)
      .Field("steeringControlUnselected", &MainMenuManager::steeringControlUnselected)
      .Field("touchControlBtn", &MainMenuManager::touchControlBtn)
      .Field("tiltControlBtn", &MainMenuManager::tiltControlBtn)
      .Field("steeringControlBtn", &MainMenuManager::steeringControlBtn)
      .Field("lowQualitySelected", &MainMenuManager::lowQualitySelected)
      .Field("lowQualityUnselected", &MainMenuManager::lowQualityUnselected)
      .Field("defaultQualitySelected", &MainMenuManager::defaultQualitySelected)
      .Field("defaultQualityUnselected", &MainMenuManager::defaultQualityUnselected)
      .Field("highQualitySelected", &MainMenuManager::highQualitySelected)
      .Field("highQualityUnselected", &MainMenuManager::highQualityUnselected)
      .Field("lowQualityBtn", &MainMenuManager::lowQualityBtn)
      .Field("defaultQualityBtn", &MainMenuManager::defaultQualityBtn)
      .Field("highQualityBtn", &MainMenuManager::highQualityBtn)
      .Field("backButton", &MainMenuManager::backButton)
      .Property("selectedControls", &MainMenuManager::selectedControls)
      .Property("selectedQuality", &MainMenuManager::selectedQuality)
      .Operation("OnBackBtnClick", &MainMenuManager::OnBackBtnClick)
      .Operation("OnPlayBtnClick", &MainMenuManager::OnPlayBtnClick)
      .Operation("OnArcadeBtnClick", &MainMenuManager::OnArcadeBtnClick)
      .Operation("OnSettingsBtnClick", &MainMenuManager::OnSettingsBtnClick)
      .Operation("OnQuitBtnClick", &MainMenuManager::OnQuitBtnClick)
      .Operation("OnExternalLinkBtnClick", &MainMenuManager::OnExternalLinkBtnClick)
      .Operation("OnQuitActionBtnClick", &MainMenuManager::OnQuitActionBtnClick)
      .Operation("OnChangeControlsBtnClick", &MainMenuManager::OnChangeControlsBtnClick)
      .Operation("OnChangeQualityBtnClick", &MainMenuManager::OnChangeQualityBtnClick)
      .Operation("OnChangeGameVolumeBtnClick", &MainMenuManager::OnChangeGameVolumeBtnClick)
      .Operation("LoadScene", &MainMenuManager::LoadScene);
}
