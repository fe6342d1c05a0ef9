/*
 * Makes the UI's component types, along with value types such as FillMethod and TextEffect, known
 * through one RegisterTypes call. The input and render types are registered first, so a caller
 * needs just this function for all three groups.
 */
#include "engine/ui/UiRegistration.h"

#include "engine/input/InputRegistration.h"
#include "engine/reflect/RegisterTypes.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBinding.h"

namespace engine {

void RegisterUi() {
  RegisterInput();
  RegisterRender();
  RegisterTypes<RectTransform, Canvas, Graphic, FontStyle, TextEffect, Text, Button, UiBinding, ImageType,
                FillMethod, Image, SliderDirection, Slider, Selectable, CanvasGroup>();
}

}  // namespace engine
