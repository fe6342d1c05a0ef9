/*
 * Draws a label by turning its fields into a TextStyle in screen pixels and handing that to the
 * painter. Paint drops out early when there is nothing to see; otherwise StyleIn does the
 * conversion, multiplying lengths in canvas units by the scale of the object's box.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {

void Text::Paint(UiPainter& painter, const Rect& box, float alpha) const {
  if (text.empty() || drawColor(alpha).a <= 0.0f) return;
  painter.DrawText(text, box, StyleIn(painter, box, alpha));
}

TextStyle Text::StyleIn(UiPainter& painter, const Rect& box, float alpha) const {
  const Color c = drawColor(alpha);
  const RectTransform* layout = rectTransform();
  // Without a layout box, units count as pixels. At scale 1.5 a fontSize of 32 becomes 48 pixels.
  const float scale = layout ? layout->screenScale() : 1.0f;
  TextStyle style;
  style.bold = fontStyle == FontStyle::Bold;
  style.alignment = static_cast<int>(alignment);
  style.wrap = wrap;
  style.lineSpacing = lineSpacing;
  style.color = c;
  style.effect = static_cast<int>(effect);
  style.effectColor = effectColor;
  // The effect fades with the text: alpha 0.6 under text at 0.5 gives 0.3.
  style.effectColor.a *= c.a;
  style.effectOffset = effectDistance * scale;
  style.pixelSize = static_cast<float>(fontSize) * scale;
  // Comes last because the fitting receives the style filled in above. Its result replaces the
  // size from fontSize, and both limits are scaled to pixels like it.
  if (bestFit) {
    style.pixelSize = painter.FitTextSize(text, box, style, static_cast<float>(minSize) * scale,
                                          static_cast<float>(maxSize) * scale);
  }
  return style;
}

}  // namespace engine

BUSGAME_REFLECT_ENUM(engine::FontStyle) {
  e.Value(engine::FontStyle::Normal, "Normal").Value(engine::FontStyle::Bold, "Bold");
}
BUSGAME_REFLECT_ENUM(engine::TextEffect) {
  e.Value(engine::TextEffect::None, "None")
      .Value(engine::TextEffect::Shadow, "Shadow")
      .Value(engine::TextEffect::Outline, "Outline");
}
BUSGAME_REFLECT(engine::Text) {
  using engine::Text;
  type.Base<engine::Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("effect", &Text::effect)
      .Field("effectColor", &Text::effectColor)
      .Field("effectDistance", &Text::effectDistance)
      .Field("bestFit", &Text::bestFit)
      .Field("minSize", &Text::minSize)
      .Field("maxSize", &Text::maxSize)
      .Operation("SetText", &Text::SetText);
}
