#include "race/DriftPointController.h"

#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT(Kestrel::DriftPointController) {
  type.Base<engine::Behaviour>()
      .Field("totalDriftPoints", &Kestrel::DriftPointController::totalDriftPoints)
      .Field("drifting", &Kestrel::DriftPointController::drifting);
}
