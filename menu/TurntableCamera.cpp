/*
 * Places a camera so that the whole cylinder a vehicle sweeps on its turntable shows inside one
 * screen rectangle. Each late update compares the shown vehicle and the rectangle with the pair
 * framed last, and a difference triggers a new framing. Framing measures the vehicle's meshes in
 * table space, turns the resulting cylinder into rim points in the world, and searches for a near
 * distance at which all of them project into the rectangle. The search works by moving the real
 * camera and testing, so the camera's transform changes with each try.
 */
#include "menu/TurntableCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/ui/RectTransform.h"

namespace Kestrel {

namespace {

using engine::Vector3;

// Points round the swept cylinder's rims. The polygon through them is pushed out to touch the
// circle between the points, so the circle cannot bulge past a framed edge.
constexpr int kRimPoints = 32;

// With 32 points the reach is the radius divided by cos(pi/32), about 1.0048 times as long: a
// radius of 6 gives corners at about 6.029, and the polygon's sides then touch the circle itself.
std::vector<Vector3> RimPoints(const engine::Transform& table, const TurntableExtent& extent) {
  const float reach = extent.radius / std::cos(engine::Mathf::PI / kRimPoints);
  std::vector<Vector3> points;
  points.reserve(2 * kRimPoints);
  for (int k = 0; k < kRimPoints; ++k) {
    const float angle = 2.0f * engine::Mathf::PI * static_cast<float>(k) / kRimPoints;
    const float x = reach * std::cos(angle), z = reach * std::sin(angle);
    points.push_back(table.TransformPoint({x, extent.bottom, z}));
    points.push_back(table.TransformPoint({x, extent.top, z}));
  }
  return points;
}

// Points on the rectangle's edge count as inside. The depth test comes first because a point
// behind the camera can still project to x and y values within the rectangle.
bool AllInside(const engine::Camera& camera, const std::vector<Vector3>& points, const engine::Rect& area) {
  for (const Vector3& p : points) {
    const Vector3 s = camera.WorldToScreenPoint(p);
    if (s.z <= camera.nearClipPlane || s.x < area.xMin() || s.x > area.xMax() || s.y < area.yMin() ||
        s.y > area.yMax())
      return false;
  }
  return true;
}

}  // namespace

TurntableExtent TurntableCamera::Measure(const engine::Transform& table, const engine::SceneObject& vehicle) {
  TurntableExtent extent;
  bool any = false;
  // Parts that are switched off or have no mesh add nothing. The others count by the eight corners
  // of their bounds, which may give slightly more room than the mesh needs, never less.
  for (const engine::Renderable* part : vehicle.GetComponentsInChildren<engine::Renderable>()) {
    const engine::Mesh* mesh = part->DrawMesh();
    if (!mesh || !part->isActiveAndEnabled()) continue;
    const engine::Matrix4x4 toTable = table.worldToLocalMatrix() * part->DrawMatrix();
    const engine::Bounds& box = mesh->bounds();
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 p = toTable.MultiplyPoint3x4(box.Corner(corner));
      extent.radius = std::max(extent.radius, std::hypot(p.x, p.z));
      // The first corner sets both heights. Starting from the default 0 would stretch a body
      // spanning 0.3 to 3.1 down to 0. The radius needs no such start, since a distance is never
      // negative.
      extent.bottom = any ? std::min(extent.bottom, p.y) : p.y;
      extent.top = any ? std::max(extent.top, p.y) : p.y;
      any = true;
    }
  }
  return extent;
}

bool TurntableCamera::Place(engine::Camera& camera, const engine::Transform& table, const TurntableExtent& extent,
                            const engine::Rect& area) {
  if (area.width <= 0 || area.height <= 0) return false;
  const std::vector<Vector3> points = RimPoints(table, extent);
  const Vector3 middle = table.TransformPoint({0, (extent.bottom + extent.top) * 0.5f, 0});
  // The ray through the area's middle keeps its direction wherever the camera stands, so the
  // vehicle's middle stays on it at every distance, and the search only sets how far back.
  const Vector3 view = camera.ScreenPointToRay({area.center().x, area.center().y, 0}).direction;
  engine::Transform& eye = camera.transform();
  const auto fitsAt = [&](float distance) {
    eye.set_position(middle - view * distance);
    return AllInside(camera, points, area);
  };
  // The floor of 0.1 keeps the start above zero; doubling zero would never end the loop below.
  const float size = std::max({extent.radius, extent.top - extent.bottom, 0.1f});
  float near = 0, far = size;
  // Doubles the distance until the cylinder fits: from 6 it tries 6, 12, 24. If 24 is the first
  // fit, the answer lies between 12 and 24. Passing the far clip plane gives up and leaves the
  // camera at the last distance tried.
  while (!fitsAt(far)) {
    near = far;
    far *= 2;
    if (far > camera.farClipPlane) return false;
  }
  // Halves the gap while keeping `far` a distance that fits; 24 halvings shrink a gap of 12 to
  // under a millionth.
  for (int step = 0; step < 24; ++step) {
    const float mid = (near + far) * 0.5f;
    if (fitsAt(mid))
      far = mid;
    else
      near = mid;
  }
  // Called for its side effect: the last try may have left the camera at a `mid` that did not fit.
  fitsAt(far);
  return true;
}

engine::SceneObject* TurntableCamera::ShownVehicle() const {
  engine::SceneObject* table = turntable.get();
  if (!table) return nullptr;
  const engine::Transform& t = table->transform();
  for (std::size_t k = 0; k < t.childCount(); ++k)
    if (t.GetChild(k).gameObject().activeSelf()) return &t.GetChild(k).gameObject();
  return nullptr;
}

void TurntableCamera::OnLateUpdate() {
  const engine::RectTransform* area = viewArea.get();
  const engine::SceneObject* shown = ShownVehicle();
  if (!area || !shown) return;
  // `framed_` is only compared, never read through. A change within the same vehicle is not
  // noticed here, so such a change needs a direct call to Frame().
  if (shown != framed_ || area->screenRect() != framedArea_) Frame();
}

void TurntableCamera::Frame() {
  engine::Camera* camera = GetComponent<engine::Camera>();
  engine::SceneObject* shown = ShownVehicle();
  const engine::RectTransform* area = viewArea.get();
  if (!camera || !shown || !area) return;
  // Remembered before the attempt, so a vehicle that cannot be framed is warned about once and not
  // again each frame.
  framed_ = shown;
  framedArea_ = area->screenRect();
  const TurntableExtent extent = Measure(turntable->transform(), *shown);
  if (extent.empty() || !Place(*camera, turntable->transform(), extent, framedArea_))
    engine::Log::Warning("{}: cannot frame '{}' in the view area", Describe(), shown->name());
}

}  // namespace Kestrel

BUSGAME_REFLECT(Kestrel::TurntableCamera) {
  using Kestrel::TurntableCamera;
  type.Base<engine::Behaviour>()
      .Field("turntable", &TurntableCamera::turntable)
      .Field("viewArea", &TurntableCamera::viewArea);
}
