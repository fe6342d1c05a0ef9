#pragma once
// Makes the text on its object blink: clear to opaque and back, in unscaled time, so that it
// keeps blinking while the game is paused. An empty or switched-off text is left alone.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Kestrel {

class TextAlpha : public engine::Behaviour {
 public:
  float fadeSpeed = 2;

  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Text> text;
};

}  // namespace Kestrel
