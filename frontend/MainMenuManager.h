#pragma once
// The main menu: play (to the store), settings (volume, steering input, graphics quality), quit
// with a confirmation, an external link, and a back button the host application shows or hides.
// Opening it writes the settings defaults and applies the stored settings.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"

namespace engine {
class Image;
class Slider;
class Texture;
class Scene;
}  // namespace engine

class MainMenuManager : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> menuPanel;
  engine::Ref<engine::SceneObject> settingsPanel;
  engine::Ref<engine::SceneObject> quitPanel;
  engine::Ref<engine::SceneObject> loadingPanel;
  engine::Ref<engine::Image> loadingBar;
  engine::Ref<engine::Slider> gameVolSlider;
  std::shared_ptr<engine::Texture> touchControlSelected;
  std::shared_ptr<engine::Texture> touchControlUnselected;
  std::shared_ptr<engine::Texture> tiltControlSelected;
  std::shared_ptr<engine::Texture> tiltControlUnselected;
  std::shared_ptr<engine::Texture> steeringControlSelected;
  std::shared_ptr<engine::Texture> steeringControlUnselected;
  engine::Ref<engine::Image> touchControlBtn;
  engine::Ref<engine::Image> tiltControlBtn;
  engine::Ref<engine::Image> steeringControlBtn;
  std::shared_ptr<engine::Texture> lowQualitySelected;
  std::shared_ptr<engine::Texture> lowQualityUnselected;
  std::shared_ptr<engine::Texture> defaultQualitySelected;
  std::shared_ptr<engine::Texture> defaultQualityUnselected;
  std::shared_ptr<engine::Texture> highQualitySelected;
  std::shared_ptr<engine::Texture> highQualityUnselected;
  engine::Ref<engine::Image> lowQualityBtn;
  engine::Ref<engine::Image> defaultQualityBtn;
  engine::Ref<engine::Image> highQualityBtn;
  engine::Ref<engine::SceneObject> backButton;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;

  void OnBackBtnClick();
  void OnPlayBtnClick();
  void OnArcadeBtnClick();
  void OnSettingsBtnClick();
  void OnQuitBtnClick();
  void OnExternalLinkBtnClick(const std::string& url);
  void OnQuitActionBtnClick(bool isQuit);
  void OnChangeControlsBtnClick(const std::string& option);
  void OnChangeQualityBtnClick(const std::string& option);
  void OnChangeGameVolumeBtnClick();

  engine::Routine LoadScene(std::string levelName);

  // Which steering and quality option the buttons show as selected ("" when none is).
  std::string selectedControls() const;
  std::string selectedQuality() const;

 private:
  void ToggleBackButton(const std::string& value);
  void OnSceneLoaded(engine::Scene& scene);
  void ShowHidePanel(const std::string& panelName);
  void LoadSettings();
  // Selected / unselected looks; false (nothing changed) for an unknown option.
  bool ShowControls(const std::string& option);
  bool ShowQuality(const std::string& option);

  int sceneLoadedListener_ = 0;
  int backButtonSubscription_ = 0;
  bool subscribedToAds_ = false;
};
