/*
 * Registers the text anchors with the reflection system, each under a name spelled like its
 * identifier; a value added to the enum needs its own entry here to get one.
 */
#include "engine/render/TextAnchor.h"

#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT_ENUM(engine::TextAnchor) {
  using engine::TextAnchor;
  e.Value(TextAnchor::UpperLeft, "UpperLeft")
      .Value(TextAnchor::UpperCenter, "UpperCenter")
      .Value(TextAnchor::UpperRight, "UpperRight")
      .Value(TextAnchor::MiddleLeft, "MiddleLeft")
      .Value(TextAnchor::MiddleCenter, "MiddleCenter")
      .Value(TextAnchor::MiddleRight, "MiddleRight")
      .Value(TextAnchor::LowerLeft, "LowerLeft")
      .Value(TextAnchor::LowerCenter, "LowerCenter")
      .Value(TextAnchor::LowerRight, "LowerRight");
}
