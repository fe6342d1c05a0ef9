// The HUD's vehicle gauges: speed with its unit, gear, nitro and the speedometer needle, on the
// 2D canvas and on the 3D read-outs found by name.
#include <fmt/format.h>

#include <array>
#include <span>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/TextFormat.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleSettings.h"
#include "hud/RaceUI.h"
#include "race/Statistics.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/Motorbike_Controller.h"

namespace Kestrel {

namespace {

// One controller's read-out. The kit controllers grow gear and nitro as the vehicles do; until
// then a gear of 0 and a full bar are shown.
struct Gauge {
  float speed = 0;
  std::string speedText;    // 2D text
  std::string speedText3D;  // 3D text
  int gear = 0;
  bool hasNitro = false;
  float nitro = 0;
};

template <class C>
Gauge KitGauge(const C& controller) {
  Gauge g;
  g.speed = controller.currentSpeed;
  const char* unit = controller._speedUnit == C::SpeedUnit::MPH ? "MPH" : "KPH";
  g.speedText = engine::ShortestFloat(controller.currentSpeed) + unit;
  g.speedText3D = g.speedText;
  if constexpr (requires { controller.currentGear; }) g.gear = static_cast<int>(controller.currentGear);
  if constexpr (requires { controller.nitroCapacity; }) {
    g.hasNitro = controller.enableNitro;
    g.nitro = static_cast<float>(controller.nitroCapacity);
  }
  return g;
}

Gauge PackageGauge(const engine::CarController& car, std::string_view unit) {
  Gauge g;
  g.speed = car.speed;
  g.speedText = fmt::format("{}{}", engine::RoundHalfEven(car.speed), unit);
  g.speedText3D = engine::ShortestFloat(car.speed) + std::string(unit);
  g.gear = car.gear;
  return g;
}

template <class M>
void Write3D(engine::Ref<M>& mesh, const std::string& value) {
  if (M* m = mesh.get()) m->text = value;
}

}  // namespace

void RaceUI::VehicleGUI() {
  engine::SceneObject& racer = player_->gameObject();
  VehicleUI& ui = vehicleUI;

  // Each controller present applies in this order; the last one present wins.
  // At most one of each controller: a fixed table, nothing allocated per frame.
  std::array<Gauge, 3> table;
  std::size_t count = 0;
  if (auto* car = racer.GetComponent<Car_Controller>()) table[count++] = KitGauge(*car);
  if (auto* bike = racer.GetComponent<Motorbike_Controller>()) table[count++] = KitGauge(*bike);
  if (auto* bus = racer.GetComponent<engine::CarController>())
    table[count++] = PackageGauge(*bus, world().System<engine::VehicleSettings>().unitName());
  const std::span<const Gauge> gauges(table.data(), count);

  float speed = 0;
  bool hasNitro = false;
  for (const Gauge& g : gauges) {
    speed = g.speed;
    hasNitro = g.hasNitro;
    if (ui.currentSpeed) ui.currentSpeed->text = g.speedText;
    if (ui.currentGear) ui.currentGear->text = std::to_string(g.gear);
    if (g.hasNitro && ui.nitroBar) ui.nitroBar->set_fillAmount(g.nitro);
  }
  if (engine::SceneObject* gauge = ui.nitroGauge.get(); gauge && gauge->activeSelf() != hasNitro)
    gauge->SetActive(hasNitro);
  if (engine::RectTransform* needle = ui.needle.get()) {
    const float s = ui.maxNeedleAngle != 0 ? speed / ui.maxNeedleAngle : 0;
    ui.needleRotation = engine::Mathf::Lerp(ui.minNeedleAngle, ui.maxNeedleAngle, s * ui.rotationMultiplier);
    engine::Transform& t = needle->transform();
    const engine::Vector3 euler = t.localEulerAngles();
    t.set_localEulerAngles({euler.x, euler.y, -ui.needleRotation});
  }

  // The 3D read-outs may come with the vehicle: looked up by name while the fields are empty, a
  // few times a second (a search by name walks every object of the world).
  const float now = world().time().unscaledTime();
  if ((!ui.speedText3D || !ui.gearText3D) && now >= next3DLookup_) {
    next3DLookup_ = now + k3DLookupInterval;
    if (!ui.speedText3D)
      if (engine::SceneObject* found = world().Find("3DSpeedText"))
        ui.speedText3D = found->GetComponent<engine::TextMesh>();
    if (!ui.gearText3D)
      if (engine::SceneObject* found = world().Find("3DGearText"))
        ui.gearText3D = found->GetComponent<engine::TextMesh>();
  }
  for (const Gauge& g : gauges) {
    Write3D(ui.speedText3D, g.speedText3D);
    Write3D(ui.gearText3D, std::to_string(g.gear));
  }
}

}  // namespace Kestrel
