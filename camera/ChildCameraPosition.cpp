/*
 * Registers the three camera modes under their text names and exposes a mount's mode as a
 * reflected field.
 */
#include "camera/ChildCameraPosition.h"

#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT_ENUM(Kestrel::CameraMode) {
  using M = Kestrel::CameraMode;
  e.Value(M::Chase, "Chase").Value(M::Fixed, "Fixed").Value(M::FirstPerson, "FirstPerson");
}

BUSGAME_REFLECT(Kestrel::ChildCameraPosition) {
  type.Base<engine::Behaviour>().Field("mode", &Kestrel::ChildCameraPosition::mode);
}
