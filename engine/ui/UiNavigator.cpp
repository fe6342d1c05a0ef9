#include "engine/ui/UiNavigator.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr float kPressed = 0.5f;  // a stick pushed past half way counts as a press

float Strongest(const Input& input, const char* keys, const char* pad) {
  float value = 0.0f;
  for (const char* axis : {keys, pad})
    if (input.HasAxis(axis)) {
      const float v = input.GetAxisRaw(axis);
      if (std::fabs(v) > std::fabs(value)) value = v;
    }
  return value;
}

Vector2 Centre(const Selectable& selectable) {
  const auto* rect = selectable.GetComponent<RectTransform>();
  return rect ? rect->screenRect().center() : Vector2{};
}

}  // namespace

Vector2 UiNavigator::HeldDirection(const Input& input) const {
  const float x = Strongest(input, "Horizontal", "DPadHorizontal");
  const float y = Strongest(input, "Vertical", "DPadVertical");
  // One axis at a time: a stick pushed between two directions takes the nearer one.
  if (std::fabs(x) < kPressed && std::fabs(y) < kPressed) return {};
  if (std::fabs(x) >= std::fabs(y)) return {x > 0 ? 1.0f : -1.0f, 0.0f};
  return {0.0f, y > 0 ? 1.0f : -1.0f};
}

void UiNavigator::Poll(Input& input) {
  const Vector2 direction = HeldDirection(input);
  const float now = world_.time().unscaledTime();
  const bool pressed = direction != Vector2{};
  if (direction != held_) {
    held_ = direction;
    heldMoves_ = pressed && Move(direction);
    nextRepeat_ = now + kRepeatDelay;
  } else if (pressed && heldMoves_ && now >= nextRepeat_) {
    Move(direction);
    nextRepeat_ = now + kRepeatInterval;
  }
  // After the move: keys pressed within one frame act in the order a player means them.
  if (input.HasAxis("Submit") && input.GetButtonDown("Submit") && Submit()) input.UseButtonDown("Submit");
}

bool UiNavigator::Usable(const Selectable& selectable, const std::vector<UiSystem::DrawItem>& items) const {
  return selectable.navigable && selectable.isActiveAndEnabled() && selectable.IsInteractable() &&
         UiSystem::ReachableIn(items, selectable.gameObject());
}

Selectable* UiNavigator::FocusedIn(const std::vector<UiSystem::DrawItem>& items) const {
  Selectable* focus = focus_.get();
  return focus && Usable(*focus, items) ? focus : nullptr;
}

Selectable* UiNavigator::focused() const { return FocusedIn(ui_.RefreshDrawOrder()); }

void UiNavigator::Focus(Selectable* selectable) {
  if (Selectable* old = focus_.get(); old != selectable && old) old->set_focused(false);
  focus_ = Ref<Selectable>(selectable);
  if (selectable) selectable->set_focused(true);
}

void UiNavigator::Drop() { Focus(nullptr); }

// Where the focus starts: the screen's main button, or else the usable one highest on the screen
// (the leftmost of a row), so that a panel without a main action is reached as well.
Selectable* UiNavigator::Start(const std::vector<UiSystem::DrawItem>& items) const {
  if (Button* main = UiSystem::MainButtonIn(items); main && main->navigable) return main;
  Selectable* top = nullptr;
  Vector2 topCentre{};
  world_.ForEachObjectOfType<Selectable>([&](Selectable& candidate) {
    if (!Usable(candidate, items)) return;
    const Vector2 centre = Centre(candidate);
    const bool sameRow = std::fabs(centre.y - topCentre.y) <= 0.5f;
    if (!top || (!sameRow && centre.y > topCentre.y) || (sameRow && centre.x < topCentre.x)) {
      top = &candidate;
      topCentre = centre;
    }
  });
  return top;
}

bool UiNavigator::Move(Vector2 direction) {
  const std::vector<UiSystem::DrawItem>& items = ui_.RefreshDrawOrder();
  Selectable* from = FocusedIn(items);
  if (!from) {
    from = Start(items);
    if (!from) return false;  // nothing on this screen answers the keys: a race, say
    Focus(from);
  }
  if (auto* slider = dynamic_cast<Slider*>(from); slider && slider->horizontal() == (direction.y == 0.0f)) {
    const float sign = slider->horizontal() ? direction.x : direction.y;
    const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
    slider->SlideTo(slider->value() + (slider->reversed() ? -sign : sign) * step);
    return true;
  }
  // The nearest usable one that way, straying sideways counted twice: a row's neighbour beats one
  // that lies a little nearer but off to the side. One that lies more to the side than ahead
  // (beyond about 63 degrees) is not that way at all: the focus stays rather than jump sideways.
  const Vector2 origin = Centre(*from);
  Selectable* best = nullptr;
  float bestScore = 0.0f;
  world_.ForEachObjectOfType<Selectable>([&](Selectable& candidate) {
    if (&candidate == from || !Usable(candidate, items)) return;
    const Vector2 offset = Centre(candidate) - origin;
    const float along = offset.x * direction.x + offset.y * direction.y;
    const float sideways = std::fabs(offset.x * direction.y - offset.y * direction.x);
    if (along < 1.0f || sideways > 2.0f * along) return;
    const float score = along + 2.0f * sideways;
    if (!best || score < bestScore) {
      best = &candidate;
      bestScore = score;
    }
  });
  if (best) Focus(best);
  return true;
}

bool UiNavigator::Submit() {
  if (Selectable* focus = focused()) {
    auto* button = dynamic_cast<Button*>(focus);
    return button && button->Click();  // a focused slider takes left and right, not submit
  }
  return ui_.ClickSubmitButton();
}

}  // namespace engine
