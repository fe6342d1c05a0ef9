/*
 * Registers the brake zone component and its target speed by name.
 */
#include "race/Brakezone.h"

#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT(Kestrel::Brakezone) {
  type.Base<engine::Behaviour>().Field("targetSpeed", &Kestrel::Brakezone::targetSpeed);
}
