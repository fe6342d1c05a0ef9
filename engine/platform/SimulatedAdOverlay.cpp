/*
 * Draws the simulated ads as UI objects under one root canvas, which is built on the first request
 * that has something to show. Root creates the banner and the full-screen panel together, both
 * inactive, and the Show functions then fill in and switch them. The objects are held through Ref
 * and looked up again on each use, so a missing one is skipped. The close button only reports back
 * through onClose_; taking the ad down is left to the owner.
 */
#include "engine/platform/SimulatedAdOverlay.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The game's palette: dark panels, one accent colour, white type.
constexpr Color kPanel{0.08f, 0.09f, 0.12f, 1.0f};  // a full-screen ad hides the game entirely
constexpr Color kBannerColour{0.13f, 0.15f, 0.2f, 0.92f};
constexpr Color kAccent{1.0f, 0.72f, 0.1f, 1.0f};

// The RectTransform is added here because Place and Label fetch it and use it without a null
// check.
SceneObject& Child(World& world, SceneObject& parent, const char* name) {
  SceneObject& object = world.CreateObject(name, &parent.transform());
  object.AddComponent<RectTransform>();
  return object;
}

// The callers here pass the same point for both anchors, which ties the box to a single spot of
// its parent.
void Place(SceneObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
           Vector2 size) {
  auto* rect = object.GetComponent<RectTransform>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->pivot = pivot;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
}

Text& Label(World& world, SceneObject& parent, const char* name, int size, FontStyle style,
            const Color& colour) {
  SceneObject& object = Child(world, parent, name);
  object.GetComponent<RectTransform>()->StretchToParent();
  auto& text = object.AddComponent<Text>();
  text.fontSize = size;
  text.fontStyle = style;
  text.alignment = TextAnchor::MiddleCenter;
  text.color = colour;
  // The text takes no taps, so a press on the word "Close" goes to the button behind it.
  text.raycastTarget = false;
  return text;
}

// Anchor and pivot of a banner at each screen position.
Vector2 BannerAnchor(BannerPosition position) {
  // x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top.
  switch (position) {
    case BannerPosition::TopLeft:
      return {0.0f, 1.0f};
    case BannerPosition::TopCenter:
      return {0.5f, 1.0f};
    case BannerPosition::TopRight:
      return {1.0f, 1.0f};
    case BannerPosition::BottomLeft:
      return {0.0f, 0.0f};
    case BannerPosition::BottomCenter:
      return {0.5f, 0.0f};
    case BannerPosition::BottomRight:
      return {1.0f, 0.0f};
    case BannerPosition::Center:
      return {0.5f, 0.5f};
  }
  // Reached only by a value outside the enum, which falls back to bottom centre.
  return {0.5f, 0.0f};
}

}  // namespace

SimulatedAdOverlay::SimulatedAdOverlay(World& world, std::function<void()> onClose)
    : world_(world), onClose_(std::move(onClose)) {}

SimulatedAdOverlay::~SimulatedAdOverlay() {
  // Nothing to destroy when no ad was ever shown, since the root is built on demand.
  if (SceneObject* root = root_.get()) world_.Destroy(*root);
}

SceneObject& SimulatedAdOverlay::Root() {
  // An existing root is returned as it is, even if one of its children is gone; that is why the
  // callers check their own reference again afterwards.
  if (SceneObject* root = root_.get()) return *root;
  SceneObject& root = world_.CreateObject("SimulatedAds", world_.persistentScene());
  root.AddComponent<RectTransform>();
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = kSortingOrder;
  root_ = &root;
  BuildBanner(root);
  BuildFullScreen(root);
  return root;
}

void SimulatedAdOverlay::BuildBanner(SceneObject& root) {
  SceneObject& banner = Child(world_, root, "Banner");
  auto& image = banner.AddComponent<Image>();
  image.color = kBannerColour;
  image.raycastTarget = true;  // a tap on a banner is the banner's, not the game's
  bannerText_ = &Label(world_, banner, "Text", 30, FontStyle::Bold, kAccent);
  // Root builds the banner even when only a full-screen ad is wanted, so it stays hidden until
  // ShowBanner activates it.
  banner.SetActive(false);
  banner_ = &banner;
}

void SimulatedAdOverlay::BuildFullScreen(SceneObject& root) {
  SceneObject& panel = Child(world_, root, "FullScreen");
  panel.GetComponent<RectTransform>()->StretchToParent();
  panel.AddComponent<Image>().color = kPanel;

  SceneObject& titleBox = Child(world_, panel, "Title");
  // Offsets count from the panel's centre: the title spans 20 to 140 above it, and the countdown
  // below spans 0 to 80 under it, which leaves a gap of 20.
  Place(titleBox, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 80.0f}, {1400.0f, 120.0f});
  title_ = &Label(world_, titleBox, "Text", 64, FontStyle::Bold, Color::white());

  SceneObject& countdownBox = Child(world_, panel, "Countdown");
  Place(countdownBox, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -40.0f}, {1000.0f, 80.0f});
  countdown_ = &Label(world_, countdownBox, "Text", 40, FontStyle::Normal, kAccent);

  SceneObject& close = Child(world_, panel, "Close");
  // Anchored and pivoted at the top right corner, the button keeps 40 units from both edges and
  // reaches 280 units in from the right.
  Place(close, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -40.0f}, {240.0f, 96.0f});
  close.AddComponent<Image>().color = kAccent;
  // The listener captures this, so the overlay must stay at one address while the button exists;
  // copying is deleted for the class.
  close.AddComponent<Button>().AddListener([this] {
    if (onClose_) onClose_();
  });
  Text& closeLabel = Label(world_, close, "Text", 36, FontStyle::Bold, kPanel);
  closeLabel.text = "Close";
  closeLabel.effect = TextEffect::None;  // dark type on the bright button needs no shadow

  panel.SetActive(false);
  fullScreen_ = &panel;
}

void SimulatedAdOverlay::ShowBanner(bool visible, BannerPosition position, const std::string& placement) {
  if (!visible && !banner_.get()) return;  // nothing built, nothing to hide
  Root();
  SceneObject* banner = banner_.get();
  if (!banner) return;
  const Vector2 anchor = BannerAnchor(position);
  // One point serves as both anchors and the pivot, which keeps the strip inside the screen: {1,
  // 1} puts its top right corner on the screen's top right corner.
  Place(*banner, anchor, anchor, anchor, {0.0f, 0.0f}, {1000.0f, 110.0f});
  if (Text* text = bannerText_.get()) text->text = "Simulated banner ad (" + placement + ")";
  banner->SetActive(visible);
}

void SimulatedAdOverlay::ShowFullScreen(const std::string& placement, float remainingSeconds) {
  // The service redraws on any change, so a request to hide an ad that was never built must not
  // create the canvas.
  if (placement.empty() && !fullScreen_.get()) return;
  Root();
  SceneObject* panel = fullScreen_.get();
  if (!panel) return;
  if (Text* title = title_.get())
    title->text = placement == "rewardedVideo" ? "Simulated rewarded video" : "Simulated advertisement";
  // Forgetting the last number forces SetCountdown to write the text, even if the new ad starts at
  // the same second or the label was just built.
  shownSeconds_ = -1;
  SetCountdown(remainingSeconds);
  panel->SetActive(!placement.empty());
}

void SimulatedAdOverlay::SetCountdown(float remainingSeconds) {
  // Rounding up shows 2.3 seconds as 3, and 0 appears only when no time is left.
  const int seconds = static_cast<int>(std::ceil(remainingSeconds));
  // Called on every update of a running ad, but the text changes only when the whole second does.
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (Text* countdown = countdown_.get()) countdown->text = "Ends in " + std::to_string(seconds) + " s";
}

}  // namespace engine
