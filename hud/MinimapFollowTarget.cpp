/*
 * Finds an object to follow by tag when none is set, then copies its ground position, and on
 * request its heading, in the late update.
 */
#include "hud/MinimapFollowTarget.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace Kestrel {

void MinimapFollowTarget::OnUpdate() {
  if (target) return;
  if (engine::SceneObject* player = world().FindWithTag("Player")) target = &player->transform();
}

void MinimapFollowTarget::OnLateUpdate() {
  engine::Transform* followed = target.get();
  if (!followed) return;
  engine::Transform& own = transform();
  if (followRotation) {
    const engine::Vector3 euler = own.eulerAngles();
    // Only yaw is copied; the object's own pitch and roll stay.
    own.set_eulerAngles({euler.x, followed->eulerAngles().y, euler.z});
  }
  if (followPosition) {
    const engine::Vector3 at = followed->position();
    // height is a world y, not an offset: a target at y 20 with height 100 leaves 80 between them.
    own.set_position({at.x, height, at.z});
  }
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::MinimapFollowTarget) {
  using Kestrel::MinimapFollowTarget;
  type.Base<engine::Behaviour>()
      .Field("target", &MinimapFollowTarget::target)
      .Field("height", &MinimapFollowTarget::height)
      .Field("followPosition", &MinimapFollowTarget::followPosition)
      .Field("followRotation", &MinimapFollowTarget::followRotation);
}
