/*
 * Moves a camera between fixed trackside positions so that it stays near the followed vehicle.
 * OnStart gathers the positions, OnUpdate looks for a target while there is none, and OnLateUpdate
 * picks a position, aims from it and eases the zoom.
 */
#include "camera/CinematicCamera.h"

#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"

namespace Kestrel {

namespace {

// Parents before children, active objects only (an inactive branch is skipped whole).
void CollectPositions(engine::Transform& node, std::vector<engine::Ref<engine::Transform>>& out) {
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    engine::Transform& child = node.GetChild(i);
    if (!child.gameObject().activeSelf()) continue;
    out.emplace_back(&child);
    CollectPositions(child, out);
  }
}

}  // namespace

void CinematicCamera::OnStart() {
  // Gathered positions are appended, so entries already in the list stay ahead of them and win a
  // tie in distance.
  if (engine::Transform* parent = CameraPositionsParent.get()) CollectPositions(*parent, cameraPositions);
}

void CinematicCamera::OnUpdate() {
  if (target) return;
  if (engine::SceneObject* player = world().FindWithTag("Player")) target = &player->transform();
}

float CinematicCamera::WantedFieldOfView(float distance) {
  // At 60 m the factor is 0.5 and the angle 45 degrees; at 30 m or less it is 1 and the angle 30.
  // Zero distance is caught before the division.
  const float factor = distance > 0 ? engine::Mathf::Clamp01(30.0f / distance) : 1.0f;
  return engine::Mathf::Lerp(60.0f, 30.0f, factor);
}

// Reads target unchecked, so the caller must have tested it. Squared distances give the same order
// without a square root.
engine::Transform* CinematicCamera::GetClosestCameraPosition() {
  float best = std::numeric_limits<float>::infinity();
  const engine::Vector3 at = target->position();
  for (const auto& position : cameraPositions) {
    engine::Transform* p = position.get();
    if (!p) continue;
    const float d = (p->position() - at).sqrMagnitude();
    // Strictly nearer: of two positions at the same distance the first listed is kept.
    if (d < best) {
      best = d;
      closestPosition = p;
    }
  }
  return closestPosition.get();
}

void CinematicCamera::OnLateUpdate() {
  // Without a target or positions the camera keeps its last pose.
  if (!target || cameraPositions.empty()) return;
  engine::Transform* position = GetClosestCameraPosition();
  if (!position) return;
  engine::Transform& self = transform();
  self.set_position(position->position());
  self.LookAt(target->position());
  // Real time, so the zoom still eases while a replay is paused.
  if (auto* camera = GetComponent<engine::Camera>()) {
    // Measured after the move, because the distance has to be taken from the new position.
    const float wanted = WantedFieldOfView(engine::Vector3::Distance(target->position(), self.position()));
    camera->fieldOfView =
        engine::Mathf::Lerp(camera->fieldOfView, wanted, world().time().unscaledDeltaTime());
  }
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::CinematicCamera) {
  using Kestrel::CinematicCamera;
  type.Base<engine::Behaviour>()
      .Field("target", &CinematicCamera::target)
      .Field("CameraPositionsParent", &CinematicCamera::CameraPositionsParent)
      .Field("cameraPositions", &CinematicCamera::cameraPositions);
}
