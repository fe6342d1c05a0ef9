/*
 * Registers both Twin types with reflection, each with its side field and engine::Behaviour as
 * base.
 */
#include "tests/support/TwinTypes.h"

#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT(busgame_test::left::Twin) {
  type.Base<engine::Behaviour>().Field("side", &busgame_test::left::Twin::side);
}
BUSGAME_REFLECT(busgame_test::right::Twin) {
  type.Base<engine::Behaviour>().Field("side", &busgame_test::right::Twin::side);
}
