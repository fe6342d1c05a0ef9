/*
 * Paints a sprite or a plain box, whole or partly filled. Paint computes the tinted colour, has
 * DrawBox fit the box to the sprite's proportions, and passes both to UiPainter.
 */
#include "engine/ui/Image.h"

#include "engine/assets/Texture.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UiPainter.h"

namespace engine {

void Image::set_fillAmount(float amount) {
  // Clamping here lets Paint treat anything below 1 as a partial fill without checking the range.
  fillAmount_ = Mathf::Clamp01(amount);
}

Rect Image::DrawBox(const Rect& box) const {
  // Without a sprite, or with an empty size, the box is returned unchanged, which also keeps the
  // divisions below away from zero.
  if (!preserveAspect || !sprite || sprite->width() <= 0 || sprite->height() <= 0 || box.height <= 0)
    return box;
  const float spriteAspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
  const float boxAspect = box.width / box.height;
  // A 200x100 sprite in a 100x100 box is the wider one (2 > 1): it keeps the width, gets height 50
  // and moves by 25 to stay centred. A 100x200 sprite takes the other path, with width 50.
  if (spriteAspect > boxAspect) {
    const float h = box.width / spriteAspect;
    return {box.x, box.y + (box.height - h) * 0.5f, box.width, h};
  }
  const float w = box.height * spriteAspect;
  return {box.x + (box.width - w) * 0.5f, box.y, w, box.height};
}

void Image::Paint(UiPainter& painter, const Rect& box, float alpha) const {
  const Color c = drawColor(alpha);
  if (c.a <= 0.0f) return;
  const Rect drawn = DrawBox(box);
  if (type == ImageType::Filled && fillAmount_ < 1.0f) {
    painter.FilledImage(drawn, sprite.get(), c, fillMethod, fillOrigin, fillClockwise, fillAmount_);
  } else {
    painter.Image(drawn, sprite.get(), c);
  }
}

}  // namespace engine

BUSGAME_REFLECT_ENUM(engine::ImageType) {
  e.Value(engine::ImageType::Simple, "Simple").Value(engine::ImageType::Filled, "Filled");
}
BUSGAME_REFLECT_ENUM(engine::FillMethod) {
  e.Value(engine::FillMethod::Horizontal, "Horizontal")
      .Value(engine::FillMethod::Vertical, "Vertical")
      .Value(engine::FillMethod::Radial360, "Radial360");
}
BUSGAME_REFLECT(engine::Image) {
  // fillAmount is registered through its setter, so reflected writes are clamped too.
  type.Base<engine::Graphic>()
      .Field("sprite", &engine::Image::sprite)
      .Field("imageType", &engine::Image::type)  // "type" names the component in scene files
      .Field("fillMethod", &engine::Image::fillMethod)
      .Field("fillOrigin", &engine::Image::fillOrigin)
      .Field("fillClockwise", &engine::Image::fillClockwise)
      .Field("preserveAspect", &engine::Image::preserveAspect)
      .Property("fillAmount", &engine::Image::fillAmount, &engine::Image::set_fillAmount)
      .Operation("SetFillAmount", &engine::Image::set_fillAmount);
}
