/*
 * Sets the text's alpha from unscaled time alone, so no blink phase is stored.
 */
#include "hud/TextAlpha.h"

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"

namespace Kestrel {

void TextAlpha::OnStart() {
  text = GetComponent<engine::Text>();
}

void TextAlpha::OnUpdate() {
  engine::Text* t = text.get();
  if (!t || !t->enabled() || t->text.empty()) return;
  // At fadeSpeed 2 a full blink, clear to opaque and back, takes one second.
  t->color.a = engine::Mathf::PingPong(world().time().unscaledTime() * fadeSpeed, 1);
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::TextAlpha) {
  type.Base<engine::Behaviour>().Field("fadeSpeed", &Kestrel::TextAlpha::fadeSpeed);
}
