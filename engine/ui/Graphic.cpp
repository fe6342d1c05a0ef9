/*
 * Finds a graphic's RectTransform by component lookup on each call, and reflects `color` and
 * `raycastTarget` but not `tint`.
 */
#include "engine/ui/Graphic.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace engine

BUSGAME_REFLECT(engine::Graphic) {
  type.Base<engine::Behaviour>()
      .Field("color", &engine::Graphic::color)
      .Field("raycastTarget", &engine::Graphic::raycastTarget);
}
