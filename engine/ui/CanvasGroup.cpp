/*
 * Registers the canvas group's fields for reflection under the names given here; it holds no
 * logic.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT(engine::CanvasGroup) {
  type.Base<engine::Behaviour>()
      .Field("alpha", &engine::CanvasGroup::alpha)
      .Field("interactable", &engine::CanvasGroup::interactable)
      .Field("blocksRaycasts", &engine::CanvasGroup::blocksRaycasts);
}
