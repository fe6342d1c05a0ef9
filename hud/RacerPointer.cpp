#include "hud/RacerPointer.h"

#include "engine/reflect/Reflect.h"

namespace Kestrel {

void RacerPointer::OnStart() {
  if (!target) return;
  wantedHeight = target->position().y + height;
  heightFixed_ = true;
}

void RacerPointer::OnUpdate() {
  // A pointer whose racer is gone stays where it was.
  engine::Transform* racer = target.get();
  if (!racer) return;
  // The race controller sets the target after cloning, so the height may be fixed a frame late.
  if (!heightFixed_) OnStart();
  const engine::Vector3 at = racer->position();
  const engine::Quaternion turn = racer->rotation();
  // Only the turn about the vertical is kept (a racer on its roof has none: the pointer keeps
  // its last heading).
  engine::Quaternion heading = transform().rotation();
  if (turn.y * turn.y + turn.w * turn.w > 1e-8f)
    heading = engine::Quaternion::Normalize({0, turn.y, 0, turn.w});
  transform().SetPositionAndRotation({at.x, wantedHeight, at.z}, heading);
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::RacerPointer) {
  using Kestrel::RacerPointer;
  type.Base<engine::Behaviour>()
      .Field("target", &RacerPointer::target)
      .Field("height", &RacerPointer::height);
}
