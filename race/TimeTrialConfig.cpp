#include "race/TimeTrialConfig.h"

#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT(Kestrel::TimeTrialConfig) {
  type.Base<engine::Behaviour>();
}
