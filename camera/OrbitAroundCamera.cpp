/*
 * Turns a camera round a target by an angle that grows with real time; OnUpdate supplies the
 * target and OnLateUpdate places the camera.
 */
#include "camera/OrbitAroundCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/Reflect.h"

namespace Kestrel {

void OrbitAroundCamera::OnUpdate() {
  if (target) return;
  if (engine::SceneObject* player = world().FindWithTag("Player")) target = &player->transform();
}

void OrbitAroundCamera::OnLateUpdate() {
  if (!target) return;
  // At 5 degrees per second a full circle takes 72 seconds.
  x += world().time().unscaledDeltaTime() * rotateSpeed;
  const engine::Quaternion r = engine::Quaternion::AngleAxis(x, engine::Vector3::up());
  engine::Transform& self = transform();
  // The offset turns in world axes, so the vehicle's own steering does not swing the view.
  self.SetPositionAndRotation(target->position() + r * engine::Vector3{0, height, -distance}, r);
  self.LookAt(target->position());
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::OrbitAroundCamera) {
  using Kestrel::OrbitAroundCamera;
  type.Base<engine::Behaviour>()
      .Field("target", &OrbitAroundCamera::target)
      .Field("distance", &OrbitAroundCamera::distance)
      .Field("height", &OrbitAroundCamera::height)
      .Field("rotateSpeed", &OrbitAroundCamera::rotateSpeed)
      .Property("angle", &OrbitAroundCamera::angle);
}
