#pragma once
// The developer overlay (F1): frame time, the scene tree, and the reflected fields of the
// selected object's components. Read-only: it shows state, it never changes the game.
#include "engine/core/Ref.h"

namespace engine {

class World;
class Input;
class SceneObject;

class DevOverlay {
 public:
  explicit DevOverlay(World& world) : world_(world) {}

  bool visible() const { return visible_; }
  void Toggle() { visible_ = !visible_; }
  void set_visible(bool on) { visible_ = on; }
  // Draws into the current UI frame (UiPainter's ImGui context).
  void Draw(const Input& input);

 private:
  void Tree(SceneObject& object);
  void Inspector(SceneObject& object);

  World& world_;
  bool visible_ = false;
  Ref<SceneObject> selected_;
  float smoothedFrameMs_ = 0.0f;
};

}  // namespace engine
