/*
 * Registers the marker component, which has no fields of its own.
 */
#include "race/CheckpointContainer.h"

#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT(Kestrel::CheckpointContainer) {
  type.Base<engine::Behaviour>();
}
