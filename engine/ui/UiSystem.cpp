#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DevOverlay.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNavigator.h"
#include "engine/ui/UiPainter.h"

namespace engine {
namespace {

void Collect(SceneObject& object, bool root, float alpha, bool blocks,
             std::vector<UiSystem::DrawItem>& items) {
  if (!object.activeInHierarchy()) return;
  if (!root) {
    if (auto* nested = object.GetComponent<Canvas>(); nested && nested->enabled())
      return;  // drawn on its own
  }
  // Plain walks over the components: this runs for every UI object every frame.
  for (const auto& component : object.components()) {
    const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
    if (!group || !group->enabled()) continue;
    alpha *= Mathf::Clamp01(group->alpha);
    blocks = blocks && group->blocksRaycasts;
  }
  if (const RectTransform* layout = object.GetComponent<RectTransform>(); layout && layout->enabled()) {
    const Rect box = layout->screenRect();
    const float degrees = layout->screenRotation();
    Vector2 pivot{}, rotatedPivot{};
    if (degrees != 0.0f) {
      pivot = box.position() + Vector2::Scale(layout->pivot, box.size());
      rotatedPivot = layout->RotatedScreenPoint(pivot);
    }
    for (const auto& component : object.components()) {
      auto* graphic = dynamic_cast<Graphic*>(component.get());
      if (graphic && graphic->enabled())
        items.push_back({graphic, box, alpha, blocks, degrees, pivot, rotatedPivot});
    }
  }
  for (const auto& child : object.children()) Collect(*child, false, alpha, blocks, items);
}

bool HasLiveHandler(const SceneObject& object) {
  for (const auto& component : object.components()) {
    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
    if (behaviour && behaviour->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(behaviour)) return true;
  }
  return false;
}

}  // namespace

void UiSystem::PaintItem(UiPainter& painter, const DrawItem& item) {
  world_.Guard(item.graphic, "UI paint", [&] {
    const int first = painter.vertexMark();
    item.graphic->Paint(painter, item.box, item.alpha);
    if (item.degrees != 0.0f) painter.Rotate(first, item.pivot, item.degrees, item.rotatedPivot);
  });
}

// The focus shows as a bright frame just outside the focused box, over everything, with a dark
// edge so that it reads on light buttons too, and unlike the white rim of a chosen option.
void UiSystem::PaintFocus(UiPainter& painter, const std::vector<DrawItem>& items) {
  const Selectable* focus = navigator_->FocusedIn(items);
  if (!focus) return;
  const Rect box = focus->GetComponent<RectTransform>()->screenRect();
  const float grow = 7.0f;
  const Rect around{box.x - grow, box.y - grow, box.width + 2 * grow, box.height + 2 * grow};
  painter.Frame(around, Color{0.0f, 0.0f, 0.0f, 0.55f}, 10.0f, 14.0f);
  painter.Frame(around, Color{1.0f, 0.92f, 0.25f, 1.0f}, 5.0f, 14.0f);
}

UiSystem::UiSystem(World& world) : world_(world), navigator_(std::make_unique<UiNavigator>(world, *this)) {}
UiSystem::~UiSystem() = default;

UiPainter& UiSystem::painter() {
  if (!painter_) painter_ = std::make_unique<UiPainter>();
  return *painter_;
}

DevOverlay& UiSystem::overlay() {
  if (!overlay_) overlay_ = std::make_unique<DevOverlay>(world_);
  return *overlay_;
}

void UiSystem::Register(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

const std::vector<UiSystem::DrawItem>& UiSystem::RefreshDrawOrder() const {
  sortedCanvases_.clear();
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled()) sortedCanvases_.push_back(c);
  // Insertion sort: stable, and unlike std::stable_sort it needs no scratch memory.
  for (std::size_t i = 1; i < sortedCanvases_.size(); ++i)
    for (std::size_t j = i; j > 0 && sortedCanvases_[j]->sortingOrder < sortedCanvases_[j - 1]->sortingOrder;
         --j)
      std::swap(sortedCanvases_[j], sortedCanvases_[j - 1]);
  drawOrder_.clear();
  for (Canvas* canvas : sortedCanvases_) Collect(canvas->gameObject(), true, 1.0f, true, drawOrder_);
  return drawOrder_;
}

std::vector<UiSystem::DrawItem> UiSystem::DrawOrder() const {
  return RefreshDrawOrder();
}

namespace {

Graphic* RaycastIn(const std::vector<UiSystem::DrawItem>& items, Vector2 screenPoint) {
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->graphic->raycastTarget && it->blocksRaycasts && it->box.Contains(screenPoint)) return it->graphic;
  return nullptr;
}

}  // namespace

Graphic* UiSystem::Raycast(Vector2 screenPoint) const { return RaycastIn(RefreshDrawOrder(), screenPoint); }

SceneObject* UiSystem::PointerTargetAt(Vector2 screenPoint) const {
  return PointerTargetIn(RefreshDrawOrder(), screenPoint);
}

SceneObject* UiSystem::PointerTargetIn(const std::vector<DrawItem>& items, Vector2 screenPoint) {
  Graphic* hit = RaycastIn(items, screenPoint);
  if (!hit) return nullptr;
  for (SceneObject* o = &hit->gameObject(); o; o = o->parent()) {
    if (HasLiveHandler(*o)) return o;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

template <class Call>
void UiSystem::Send(SceneObject* target, const char* what, Call&& call) {
  if (!target) return;
  // Handlers may change the object; hold them by handle and look again before each call. A
  // handler may send further events, so the shared buffer is only borrowed when it is free.
  std::vector<Ref<Behaviour>> local;
  const bool borrowed = receivers_.empty();
  std::vector<Ref<Behaviour>>& receivers = borrowed ? receivers_ : local;
  for (const auto& component : target->components())
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        behaviour && dynamic_cast<PointerHandler*>(behaviour))
      receivers.emplace_back(behaviour);
  for (const Ref<Behaviour>& receiver : receivers) {
    Behaviour* behaviour = receiver.get();
    if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
    auto* handler = dynamic_cast<PointerHandler*>(behaviour);
    world_.Guard(behaviour, what, [&] { call(*handler); });
  }
  if (borrowed) receivers_.clear();
}

void UiSystem::UpdatePointer(int id, Vector2 position, bool pressedNow, bool releasedNow, bool leaving) {
  auto [entry, fresh] = pointers_.try_emplace(id);
  PointerState& state = entry->second;
  // A pointer that stands still over nothing, with no press, release or leave, is taken to stay
  // over nothing until it moves: finding what is under it walks the whole interface, which cost a
  // headless race a seventh of its time. (UI that slides under a still mouse is found on its next
  // move; a touch is down from its start to its end, so it is always looked up.)
  if (!fresh && !pressedNow && !releasedNow && !leaving && !state.down && !state.hovered.get() &&
      state.lastPosition == position)
    return;
  SceneObject* target = PointerTargetAt(position);
  PointerEvent event{id, position, state.pressPosition, position - state.lastPosition};
  if (state.hovered.get() != target) {
    if (SceneObject* old = state.hovered.get())
      Send(old, "OnPointerExit", [&](PointerHandler& h) { h.OnPointerExit(event); });
    state.hovered = Ref<SceneObject>(target);
    if (target) Send(target, "OnPointerEnter", [&](PointerHandler& h) { h.OnPointerEnter(event); });
  }
  if (pressedNow) {
    state.pressed = Ref<SceneObject>(target);
    state.pressPosition = position;
    state.down = true;
    event.pressPosition = position;
    if (target) Send(target, "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(event); });
  } else if (state.down && position != state.lastPosition) {
    if (SceneObject* pressed = state.pressed.get())
      Send(pressed, "OnDrag", [&](PointerHandler& h) { h.OnDrag(event); });
  }
  if (releasedNow && state.down) {
    if (SceneObject* pressed = state.pressed.get()) {
      Send(pressed, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(event); });
      if (pressed == target)
        Send(pressed, "OnPointerClick", [&](PointerHandler& h) { h.OnPointerClick(event); });
    }
    state.pressed = nullptr;
    state.down = false;
  }
  state.lastPosition = position;
  if (leaving) {
    if (SceneObject* old = state.hovered.get())
      Send(old, "OnPointerExit", [&](PointerHandler& h) { h.OnPointerExit(event); });
    pointers_.erase(id);
  }
}

bool UiSystem::ReachableIn(const std::vector<DrawItem>& items, const SceneObject& object) {
  const auto* rect = object.GetComponent<RectTransform>();
  return rect && PointerTargetIn(items, rect->screenRect().center()) == &object;
}

// The main action drawn topmost, so that a panel's own (DONE over the menu's PLAY) comes first,
// and reached by a click at its middle, so never one under a panel drawn over it.
Button* UiSystem::MainButtonIn(const std::vector<DrawItem>& items) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    SceneObject& object = it->graphic->gameObject();
    auto* button = object.GetComponent<Button>();
    if (!button || !button->clickOnSubmit || !button->isActiveAndEnabled() || !button->IsInteractable()) continue;
    if (ReachableIn(items, object)) return button;
  }
  return nullptr;
}

bool UiSystem::ClickSubmitButton() {
  Button* button = MainButtonIn(RefreshDrawOrder());
  return button && button->Click();
}

void UiSystem::PollInput() {
  Input& input = world_.System<Input>();
  if (input.GetKeyDown(KeyCode::F1)) overlay().Toggle();
  // A player who picks up the mouse or touches the screen leaves the keys: the focus goes.
  const auto mouse = pointers_.find(-1);
  if ((mouse != pointers_.end() && mouse->second.lastPosition != input.mousePosition()) || input.GetMouseButtonDown(0) ||
      !input.touches().empty())
    navigator_->Drop();
  navigator_->Poll(input);
  UpdatePointer(-1, input.mousePosition(), input.GetMouseButtonDown(0), input.GetMouseButtonUp(0), false);
  for (const Touch& touch : input.touches()) {
    const bool ending = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    UpdatePointer(touch.fingerId, touch.position, touch.phase == TouchPhase::Began, ending, ending);
  }
}

void UiSystem::Paint(bool gl) {
  Input& input = world_.System<Input>();
  Vector2 framebufferScale{1.0f, 1.0f};
  if (gl) {
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
      int w = 0, h = 0, fw = 0, fh = 0;
      SDL_GetWindowSize(window, &w, &h);
      SDL_GL_GetDrawableSize(window, &fw, &fh);
      input.SetScreenSize(w, h);
      if (w > 0 && h > 0)
        framebufferScale = {static_cast<float>(fw) / static_cast<float>(w),
                            static_cast<float>(fh) / static_cast<float>(h)};
    }
  }
  UiPainter& p = painter();
  const Vector2 screen{static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())};
  p.BeginFrame(screen, world_.time().unscaledDeltaTime(), gl, framebufferScale);
  const std::vector<DrawItem>& items = RefreshDrawOrder();
  for (const DrawItem& item : items) PaintItem(p, item);
  PaintFocus(p, items);
  if (overlay_ && overlay_->visible()) overlay_->Draw(input);
  p.EndFrame();
}

void UiSystem::Render() {
  if (autoDraw_ && SDL_GL_GetCurrentContext()) Paint(true);
}

void UiSystem::Draw() {
  Paint(SDL_GL_GetCurrentContext() != nullptr);
}

int UiSystem::BuildFrame() {
  Input& input = world_.System<Input>();
  UiPainter& p = painter();
  p.BeginFrame({static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())},
               world_.time().unscaledDeltaTime(), false);
  const std::vector<DrawItem>& items = RefreshDrawOrder();
  for (const DrawItem& item : items) PaintItem(p, item);
  PaintFocus(p, items);
  const int vertices = p.vertexCount();
  p.EndFrame();
  return vertices;
}

}  // namespace engine
