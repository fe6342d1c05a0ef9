#pragma once
// A text label in DejaVu Sans (bold for numbers and titles). Lines wrap at the box width; the
// block sits in the box by `alignment`. An outline or drop shadow in effectColor keeps it
// readable over any background. With bestFit the size shrinks (down to minSize) until the
// text fits the box.
#include <string>

#include "engine/math/Vector2.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiPainter.h"

namespace engine {

enum class FontStyle { Normal, Bold };
enum class TextEffect { None, Shadow, Outline };

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 32;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;
  TextEffect effect = TextEffect::Shadow;
  Color effectColor{0.0f, 0.0f, 0.0f, 0.6f};
  Vector2 effectDistance{2.0f, -2.0f};  // canvas units; x right, y up
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 64;

  // For UI bindings: a button or slider can set a label.
  void SetText(const std::string& value) { text = value; }

  void Paint(UiPainter& painter, const Rect& box, float alpha) const override;
  // How the text is drawn in `box` (screen pixels): colours, effect and the size bestFit chose.
  TextStyle StyleIn(UiPainter& painter, const Rect& box, float alpha) const;
};

}  // namespace engine
