#pragma once
// The UI pass and the UI's event system. In the input phase (after Input) it turns the mouse
// and touches into pointer events for the topmost raycast target under each pointer; in the
// render phase (after the 3D renderer) it draws every active canvas over the view, in sorting
// order, when a GL context is current. Headless runs lay out and hit-test the same way and
// skip only the GL draw; BuildFrame() draws into the painter without GL for tests.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class World;
class SceneObject;
class Graphic;
class UiPainter;
class DevOverlay;
class Canvas;
class Behaviour;
class UiNavigator;
class Button;
struct PointerEvent;

class UiSystem : public WorldSystem {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;

  static constexpr int kOrder = 1000;
  int order() const override { return kOrder; }
  void PollInput() override;
  void Render() override;
  // Clicks the first button marked as its screen's main action that a click at its middle would
  // reach now; the submit input does so while no other button has the keyboard's focus.
  // True when it clicked one.
  bool ClickSubmitButton();
  // The keyboard's and the controller's focus among the buttons and sliders.
  UiNavigator& navigator() { return *navigator_; }

  // Draws the UI now: lays out, builds the draw list and, with a current GL context, renders it.
  void Draw();
  // Builds the frame's draw list without presenting it; returns the vertex count.
  int BuildFrame();

  // Graphics in drawing order (later ones on top), with their screen boxes and group alpha.
  struct DrawItem {
    Graphic* graphic;
    Rect box;
    float alpha;
    bool blocksRaycasts;
    // The drawn box turns by `degrees` about `pivot`, which lands on `rotatedPivot`.
    float degrees = 0.0f;
    Vector2 pivot{};
    Vector2 rotatedPivot{};
  };
  std::vector<DrawItem> DrawOrder() const;
  // The same, into a buffer the system keeps, so that a frame allocates nothing; valid until
  // the next call.
  const std::vector<DrawItem>& RefreshDrawOrder() const;

  // Enabled canvases, kept by their enable and disable hooks.
  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);
  // The topmost raycast target under a screen point, or null.
  Graphic* Raycast(Vector2 screenPoint) const;
  // The object that gets pointer events at a point: the nearest one at or above the topmost
  // raycast target that has a pointer handler. Null over nothing, or over a plain panel.
  SceneObject* PointerTargetAt(Vector2 screenPoint) const;
  // The same, in a draw order already gathered: many points, one walk over the interface.
  static SceneObject* PointerTargetIn(const std::vector<DrawItem>& items, Vector2 screenPoint);
  // Whether a click at the middle of the object's box would reach it: it is on screen and no panel
  // is drawn over it.
  static bool ReachableIn(const std::vector<DrawItem>& items, const SceneObject& object);
  // The button that submit clicks now, in a draw order already gathered, or null.
  static Button* MainButtonIn(const std::vector<DrawItem>& items);

  // Off: Render() does nothing (a window loop that calls Draw() itself).
  void set_autoDraw(bool on) { autoDraw_ = on; }
  UiPainter& painter();
  DevOverlay& overlay();

 private:
  struct PointerState {
    Ref<SceneObject> hovered;
    Ref<SceneObject> pressed;
    Vector2 pressPosition;
    Vector2 lastPosition;
    bool down = false;
  };
  void UpdatePointer(int id, Vector2 position, bool pressedNow, bool releasedNow, bool leaving);
  // Paints one graphic inside its error boundary, turned by its box's rotation.
  void PaintItem(UiPainter& painter, const DrawItem& item);
  void PaintFocus(UiPainter& painter, const std::vector<DrawItem>& items);
  template <class Call>
  void Send(SceneObject* target, const char* what, Call&& call);
  void Paint(bool gl);

  World& world_;
  std::map<int, PointerState> pointers_;
  std::unique_ptr<UiPainter> painter_;
  std::unique_ptr<DevOverlay> overlay_;
  std::unique_ptr<UiNavigator> navigator_;
  bool autoDraw_ = true;
  std::vector<Canvas*> canvases_;
  mutable std::vector<Canvas*> sortedCanvases_;
  mutable std::vector<DrawItem> drawOrder_;
  std::vector<Ref<Behaviour>> receivers_;
};

}  // namespace engine
